#!/usr/bin/env python3
"""Reads the release zip back against the staged folder it was made from, and
the shipped language sets against their sources, and what makes the release
reproducible: its one time (SOURCE_DATE_EPOCH) and SHA256SUMS.

    check_packages.py STAGE PACKAGES_DIR PACKAGE_NAME PRODUCT_VERSION SOURCE_DIR EPOCH [TOOLS_DIR]
"""
import configparser
import hashlib
import struct
import sys
import time
import unittest
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "pe"))
from check_pe import RT_VERSION, PeFile, check_version_info  # noqa: E402

STAND_INS = {"lyrant.exe", "soneva.exe", "kinvar.exe", "halvor.exe"}
BOM = b"\xef\xbb\xbf"


def files_under(folder):
    return {p.relative_to(folder).as_posix(): p.read_bytes()
            for p in sorted(folder.rglob("*")) if p.is_file()}


def profile(text):
    """Sections and keys as the launcher reads them (case-insensitive)."""
    parser = configparser.ConfigParser(interpolation=None, strict=False,
                                       comment_prefixes=(";",), delimiters=("=",))
    parser.read_string(text)
    return {s.lower(): {k.lower(): v for k, v in parser[s].items()} for s in parser.sections()}


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(Path(PACKAGES) / f"{NAME}.zip")
        cls.files = {i.filename: cls.zip.read(i) for i in cls.zip.infolist() if not i.is_dir()}

    def test_holds_one_top_folder_named_with_the_version(self):
        tops = {name.split("/", 1)[0] for name in self.files}
        self.assertEqual(tops, {NAME})
        self.assertEqual(NAME, f"Marovex-{PRODUCT_VERSION}-win32")

    def test_files_are_the_stages_release_files_byte_for_byte(self):
        released = {name: data for name, data in files_under(Path(STAGE)).items()
                    if name not in STAND_INS}
        if TOOLS:  # the real tools in place of the stand-ins
            released.update({name: (Path(TOOLS) / name).read_bytes() for name in STAND_INS})
        self.assertIn("Marovex.exe", released)
        zipped = {name.split("/", 1)[1]: data for name, data in self.files.items()}
        self.assertEqual(sorted(zipped), sorted(released))
        for name, data in released.items():
            self.assertTrue(zipped[name] == data, f"{name} differs from the stage")

    def test_carries_english_in_lang_and_chinese_beside_it(self):
        def title(folder):
            raw = self.files[f"{NAME}/{folder}/MAIN-marovex.txt"]
            return profile(raw.decode("utf-8-sig") if raw.startswith(BOM)
                           else raw.decode("ascii"))["main"]["title"]
        self.assertEqual(title("lang"), "Marovex Disc Suite")
        self.assertEqual(title("lang.zh-CN"), "Marovex 光盘套件")
        note = self.files[f"{NAME}/README.txt"].decode("utf-8-sig")
        self.assertIn("lang.zh-CN", note)

    def test_both_sets_carry_the_product_version(self):
        for folder in ("lang", "lang.zh-CN"):
            text = self.files[f"{NAME}/{folder}/version.txt"].decode("utf-8-sig")
            self.assertEqual(profile(text)["main"]["lbproductversion"], PRODUCT_VERSION, folder)


class Installer(unittest.TestCase):
    def test_has_version_information_with_the_project_version(self):
        installer = PeFile(Path(PACKAGES) / f"{NAME}.exe")
        check_version_info(self, installer.resources()[(RT_VERSION, 1)], PRODUCT_VERSION,
                           "Marovex Disc Suite setup", f"{NAME}.exe")


def pe_time_stamp(data):
    assert data[:2] == b"MZ"
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0"
    return struct.unpack_from("<I", data, pe + 8)[0]


class Reproducible(unittest.TestCase):
    """Every time in the release is SOURCE_DATE_EPOCH's; nothing depends on the
    order a file system lists files in. (The second build that must match this
    one byte for byte is packages_reproducible.)"""

    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(Path(PACKAGES) / f"{NAME}.zip")

    def test_shipped_exes_carry_the_release_time_stripped_and_zipped(self):
        for exe in ("Marovex.exe", "marovex-check.exe"):
            self.assertEqual(pe_time_stamp((Path(STAGE) / exe).read_bytes()), EPOCH, exe)
            self.assertEqual(pe_time_stamp(self.zip.read(f"{NAME}/{exe}")), EPOCH, exe)

    def test_zip_entries_are_sorted_and_dated_with_the_release_time_only(self):
        infos = self.zip.infolist()
        names = [i.filename for i in infos]
        self.assertEqual(names, sorted(names, key=lambda n: n.encode("utf-8")))
        # Zip times count in two-second steps, local time without a zone: UTC here.
        year, month, day, hour, minute, second = time.gmtime(EPOCH)[:6]
        expected = (year, month, day, hour, minute, second - second % 2)
        for info in infos:
            self.assertEqual(info.date_time, expected, info.filename)
            self.assertEqual(info.extra, b"", f"{info.filename}: no access times or user ids")
        self.assertIn(f"{NAME}/lang/", names)

    def test_sha256sums_names_both_packages_with_their_hashes(self):
        lines = (Path(PACKAGES) / "SHA256SUMS").read_text(encoding="ascii").splitlines()
        sums = {}
        for line in lines:
            digest, name = line.split("  ", 1)
            sums[name] = digest
        self.assertEqual(sorted(sums), [f"{NAME}.exe", f"{NAME}.zip"])
        for name, digest in sums.items():
            self.assertEqual(hashlib.sha256((Path(PACKAGES) / name).read_bytes()).hexdigest(),
                             digest, name)


class ShippedChineseSet(unittest.TestCase):
    """The installed Chinese set is a UTF-8 copy (with a byte-order mark, so it
    shows on any code page) of the code page 936 example; they must not drift."""

    def test_is_the_code_page_936_example_in_utf8_with_a_bom(self):
        shipped = Path(SOURCE) / "packaging" / "lang.zh-CN"
        example = Path(SOURCE) / "data" / "lang.zh-CN"
        names = sorted(p.name for p in example.iterdir())
        self.assertEqual(sorted(p.name for p in shipped.iterdir()), names)
        for name in names:
            raw = (shipped / name).read_bytes()
            self.assertTrue(raw.startswith(BOM), name)
            self.assertEqual(profile(raw.decode("utf-8-sig")),
                             profile((example / name).read_bytes().decode("cp936")), name)


if __name__ == "__main__":
    STAGE, PACKAGES, NAME, PRODUCT_VERSION, SOURCE, EPOCH, TOOLS = (sys.argv[1:8] + [""])[:7]
    EPOCH = int(EPOCH)
    del sys.argv[1:8]
    unittest.main(verbosity=2)
