#!/usr/bin/env python3
"""Reads the built launcher back and checks what Windows will see of it:
a 32-bit x86 GUI program, stripped, with ASLR and DEP, importing the system's
known DLLs only (tests/known_dlls.txt), with its manifest, its ten-image icon and its version information.

    check_pe.py STAGE_FOLDER PROJECT_VERSION
"""
import struct
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

KNOWN_DLLS_FILE = Path(__file__).resolve().parent.parent / "known_dlls.txt"


def known_dlls():
    lines = KNOWN_DLLS_FILE.read_text(encoding="ascii").splitlines()
    return {line.strip().lower() for line in lines if line.strip() and not line.startswith("#")}


RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


class PeFile:
    def __init__(self, path):
        self.data = Path(path).read_bytes()
        d = self.data
        assert d[:2] == b"MZ", "no MZ header"
        self.pe = struct.unpack_from("<I", d, 0x3C)[0]
        assert d[self.pe:self.pe + 4] == b"PE\0\0", "no PE signature"
        (self.machine, sections, _, self.symbol_table, self.symbol_count, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", d, self.pe + 4)
        self.optional = self.pe + 24
        self.magic = struct.unpack_from("<H", d, self.optional)[0]
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", d, self.optional + 68)
        directories = self.optional + 96
        self.directories = [struct.unpack_from("<II", d, directories + 8 * i) for i in range(16)]
        table = self.optional + optional_size
        self.sections, self.section_names = [], []
        for i in range(sections):
            name, vsize, vaddr, rsize, raddr = struct.unpack_from("<8sIIII", d, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rsize), raddr))
            self.section_names.append(self.section_name(name.rstrip(b"\0").decode("ascii")))

    def section_name(self, raw):
        # Names longer than eight characters live in the string table: "/offset".
        if not raw.startswith("/"):
            return raw
        strings = self.symbol_table + 18 * self.symbol_count
        start = strings + int(raw[1:])
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def offset(self, rva):
        for vaddr, size, raddr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rva - vaddr + raddr
        raise ValueError(f"RVA {rva:#x} outside every section")

    def cstring(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imported_dlls(self):
        rva, _ = self.directories[1]
        names, at = [], self.offset(rva)
        while True:
            entry = struct.unpack_from("<IIIII", self.data, at)
            if not any(entry):
                return names
            names.append(self.cstring(entry[3]))
            at += 20

    def resources(self):
        """{(type, name): bytes} for the first language of each resource."""
        base_rva, _ = self.directories[2]
        base = self.offset(base_rva)
        d = self.data

        def entries(directory):
            named, ids = struct.unpack_from("<HH", d, directory + 12)
            for i in range(named + ids):
                key, target = struct.unpack_from("<II", d, directory + 16 + 8 * i)
                if key & 0x80000000:
                    at = base + (key & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", d, at)[0]
                    key = d[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield key, target

        found = {}
        for rtype, types in entries(base):
            for name, names in entries(base + (types & 0x7FFFFFFF)):
                for _, leaf in entries(base + (names & 0x7FFFFFFF)):
                    rva, size = struct.unpack_from("<II", d, base + leaf)
                    found[(rtype, name)] = d[self.offset(rva):self.offset(rva) + size]
                    break
        return found


def version_info(data):
    """A VS_VERSIONINFO resource read back: (fixed file and product version as
    four numbers each, {string name: value} of its first string table)."""
    def block(at):
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        end = data.index(b"\0\0", at + 6)
        while (end - at - 6) % 2:
            end = data.index(b"\0\0", end + 1)
        key = data[at + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        value = data[value_at:value_at + size]
        children, child = [], (value_at + size + 3) & ~3
        while child < at + length:
            sub = block(child)
            children.append(sub)
            child = (child + sub[3] + 3) & ~3
        return key, value, children, length

    key, fixed, children, _ = block(0)
    assert key == "VS_VERSION_INFO", key
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
    assert signature == 0xFEEF04BD
    split = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = {}
    for name, _, tables, _ in children:
        if name == "StringFileInfo":
            for string_name, value, _, _ in tables[0][2]:
                strings[string_name] = value.decode("utf-16-le").rstrip("\0")
    return split(file_ms, file_ls), split(product_ms, product_ls), strings


# The same in every shipped file's version resource (the top CMakeLists.txt).
SUITE_STRINGS = {"CompanyName": "Marovex", "ProductName": "Marovex Disc Suite",
                 "LegalCopyright": "Copyright (C) Marovex"}


def check_version_info(test, data, version, description, original_name):
    """The project's version in one form, the suite's names, the file's own."""
    fixed_file, fixed_product, strings = version_info(data)
    numbers = tuple(int(n) for n in version.split(".")) + (0,)
    test.assertEqual(fixed_file, numbers)
    test.assertEqual(fixed_product, numbers)
    test.assertEqual(strings.get("FileVersion"), version)
    test.assertEqual(strings.get("ProductVersion"), version)
    for name, value in SUITE_STRINGS.items():
        test.assertEqual(strings.get(name), value, name)
    test.assertEqual(strings.get("FileDescription"), description)
    test.assertEqual(strings.get("OriginalFilename"), original_name)


class LauncherExe(unittest.TestCase):
    stage = None
    project_version = None

    @classmethod
    def setUpClass(cls):
        cls.exe = PeFile(Path(cls.stage) / "Marovex.exe")
        cls.resources = cls.exe.resources()

    def test_is_a_32_bit_x86_gui_program(self):
        self.assertEqual(self.exe.machine, 0x14C)
        self.assertEqual(self.exe.magic, 0x10B)  # PE32
        self.assertEqual(self.exe.subsystem, 2)  # Windows GUI

    def test_has_aslr_and_dep(self):
        self.assertTrue(self.exe.dll_characteristics & 0x0040, "DYNAMIC_BASE")
        self.assertTrue(self.exe.dll_characteristics & 0x0100, "NX_COMPAT")

    def test_is_stripped(self):
        self.assertEqual(self.exe.symbol_count, 0)
        self.assertEqual([n for n in self.exe.section_names if n.startswith(".debug")], [])

    def test_imports_known_dlls_only(self):
        known = known_dlls()
        self.assertIn("kernel32.dll", known)
        self.assertNotIn("msimg32.dll", known)
        dlls = [name.lower() for name in self.exe.imported_dlls()]
        self.assertIn("kernel32.dll", dlls)
        self.assertEqual([d for d in dlls if d not in known], [])

    def test_loads_com_and_the_shell_only_when_first_called(self):
        # Imported, they would be loaded (with all they import) before the
        # launcher's first line runs, though its start calls none of them.
        dlls = [name.lower() for name in self.exe.imported_dlls()]
        for lazy in ("ole32.dll", "oleaut32.dll", "shell32.dll"):
            self.assertNotIn(lazy, dlls)
            self.assertIn(lazy.encode(), self.exe.data.replace(b"\0", b"").lower())

    def test_loads_the_accessibility_library_only_when_asked(self):
        # oleacc is no known DLL: imported, it would be looked for beside the exe first.
        dlls = [name.lower() for name in self.exe.imported_dlls()]
        self.assertNotIn("oleacc.dll", dlls)
        self.assertIn(b"oleacc.dll", self.exe.data.replace(b"\0", b"").lower())

    def test_manifest_requests_administrator_rights_and_classic_controls(self):
        manifest = self.resources[(RT_MANIFEST, 1)]
        root = ET.fromstring(manifest)
        ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3"}
        identity = root.find("v1:assemblyIdentity", ns)
        self.assertEqual(identity.attrib, {"name": "OEM.Division.Model", "version": "1.0.0.0",
                                           "processorArchitecture": "x86", "type": "win32"})
        self.assertEqual(root.find("v1:description", ns).text, "Description of your application")
        level = root.find(".//v3:requestedExecutionLevel", ns)
        self.assertEqual(level.attrib, {"level": "requireAdministrator", "uiAccess": "false"})
        self.assertNotIn(b"Common-Controls", manifest)
        self.assertIsNone(root.find("v1:dependency", ns))

    def test_manifest_declares_per_monitor_dpi_awareness(self):
        root = ET.fromstring(self.resources[(RT_MANIFEST, 1)])
        settings = root.find("{urn:schemas-microsoft-com:asm.v3}application/"
                             "{urn:schemas-microsoft-com:asm.v3}windowsSettings")
        self.assertIsNotNone(settings)
        aware = settings.find("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")
        awareness = settings.find(
            "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")
        # Windows 10 1607 on reads dpiAwareness; 8.1 reads dpiAware's "/pm".
        self.assertEqual(aware.text, "true/pm")
        self.assertEqual(awareness.text, "PerMonitorV2, PerMonitor")

    def test_main_icon_has_the_ten_images(self):
        group = self.resources[(RT_GROUP_ICON, "MAINICON")]
        reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual((reserved, kind), (0, 1))
        images = []
        for i in range(count):
            width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from(
                "<BBBBHHIH", group, 6 + 14 * i)
            self.assertIn((RT_ICON, icon_id), self.resources)
            images.append((width or 256, bits))
        self.assertEqual(images, [(48, 4), (32, 4), (16, 4), (48, 8), (32, 8), (16, 8),
                                  (64, 32), (48, 32), (32, 32), (16, 32)])

    def test_has_version_information_with_the_project_version(self):
        check_version_info(self, self.resources[(RT_VERSION, 1)], self.project_version,
                           "Marovex Disc Suite launcher", "Marovex.exe")


class CheckerExe(unittest.TestCase):
    stage = None
    project_version = None

    def test_has_version_information_with_the_project_version(self):
        exe = PeFile(Path(self.stage) / "marovex-check.exe")
        check_version_info(self, exe.resources()[(RT_VERSION, 1)], self.project_version,
                           "Marovex Disc Suite language and skin check", "marovex-check.exe")

    def test_is_a_stripped_32_bit_console_program_needing_only_system_dlls(self):
        exe = PeFile(Path(self.stage) / "marovex-check.exe")
        self.assertEqual(exe.machine, 0x14C)
        self.assertEqual(exe.subsystem, 3)  # Windows console
        self.assertEqual(exe.symbol_count, 0)
        dlls = [name.lower() for name in exe.imported_dlls()]
        self.assertEqual([d for d in dlls if d not in known_dlls()], [])


class StagedFolder(unittest.TestCase):
    stage = None

    def test_holds_the_launcher_its_data_folders_and_the_four_tools(self):
        stage = Path(self.stage)
        for name in ["Marovex.exe", "lyrant.exe", "soneva.exe", "kinvar.exe", "halvor.exe"]:
            self.assertTrue((stage / name).is_file(), name)
            self.assertEqual(PeFile(stage / name).machine, 0x14C, name)
        self.assertTrue((stage / "lang").is_dir())
        self.assertTrue((stage / "ui" / "marovex").is_dir())


if __name__ == "__main__":
    LauncherExe.stage = CheckerExe.stage = StagedFolder.stage = sys.argv.pop(1)
    LauncherExe.project_version = CheckerExe.project_version = sys.argv.pop(1)
    unittest.main(verbosity=2)
