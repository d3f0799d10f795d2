#!/usr/bin/env python3
"""Reads the release zip back against the staged folder it was made from, and
the shipped language sets against their sources, and what makes the release
reproducible: its one time (SOURCE_DATE_EPOCH) and SHA256SUMS.

    check_packages.py STAGE PACKAGES_DIR PACKAGE_NAME PRODUCT_VERSION SOURCE_DIR EPOCH DOWNLOAD_URL [TOOLS_DIR]
"""
import configparser
import hashlib
import json
import re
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

    def test_installer_carries_the_release_time_not_nsiss(self):
        installer = (Path(PACKAGES) / f"{NAME}.exe").read_bytes()
        self.assertEqual(pe_time_stamp(installer), EPOCH)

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


WINGET_ID = "Marovex.DiscSuite"
# Schema 1.6.0 of winget's manifests: the fields each kind of file requires, and
# the patterns of those this release fills in.
WINGET_REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType",
                "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType",
                  "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                      "PackageName", "License", "ShortDescription", "ManifestType",
                      "ManifestVersion"],
    "locale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "ManifestType",
               "ManifestVersion"],
}
WINGET_INSTALLER_REQUIRED = ["Architecture", "InstallerUrl", "InstallerSha256"]
WINGET_PATTERNS = {
    "PackageIdentifier": r'^[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}(\.[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}){1,7}$',
    "PackageVersion": r'^[^\\/:\*\?"<>\|\x01-\x1f]+$',
    "ManifestVersion": r"^(0|[1-9][0-9]{0,4})\.(0|[1-9][0-9]{0,4})\.(0|[1-9][0-9]{0,4})$",
    "DefaultLocale": r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$",
    "PackageLocale": r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$",
    "InstallerSha256": r"^[A-Fa-f0-9]{64}$",
    "InstallerUrl": r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$",
    "PackageUrl": r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$",
}


class Manifests(unittest.TestCase):
    """The package managers' manifests, parsed and held against the packages of
    this run. (The product code against the uninstall key the installer writes
    under Wine: package_tests, TheWingetProductCodeIsTheUninstallEntrysKey.)"""

    @classmethod
    def setUpClass(cls):
        import yaml  # python3-yaml (scripts/setup.sh)
        folder = Path(PACKAGES)
        cls.winget = {}
        for path in sorted(folder.glob(f"{WINGET_ID}*.yaml")):
            text = path.read_text(encoding="utf-8")
            cls.winget[path.name] = yaml.safe_load(text)
        cls.scoop = json.loads((folder / "marovex.json").read_text(encoding="utf-8"))
        cls.sha256 = {ext: hashlib.sha256((folder / f"{NAME}.{ext}").read_bytes()).hexdigest()
                      for ext in ("exe", "zip")}

    def manifest(self, suffix):
        return self.winget[f"{WINGET_ID}{suffix}.yaml"]

    def test_winget_has_its_four_files_each_with_the_fields_schema_1_6_requires(self):
        kinds = {"": "version", ".installer": "installer", ".locale.en-US": "defaultLocale",
                 ".locale.zh-CN": "locale"}
        self.assertEqual(sorted(self.winget), sorted(f"{WINGET_ID}{s}.yaml" for s in kinds))
        for suffix, kind in kinds.items():
            manifest = self.manifest(suffix)
            with self.subTest(kind):
                self.assertEqual(manifest["ManifestType"], kind)
                self.assertEqual(manifest["ManifestVersion"], "1.6.0")
                for field in WINGET_REQUIRED[kind]:
                    self.assertIn(field, manifest)
                    self.assertNotIn(manifest[field], (None, "", []), field)
                for field, pattern in WINGET_PATTERNS.items():
                    if field in manifest:
                        self.assertRegex(manifest[field], pattern, field)
                self.assertEqual(manifest["PackageIdentifier"], WINGET_ID)
                self.assertEqual(manifest["PackageVersion"], PRODUCT_VERSION)
        for installer in self.manifest(".installer")["Installers"]:
            for field in WINGET_INSTALLER_REQUIRED:
                self.assertIn(field, installer)
            for field in ("InstallerSha256", "InstallerUrl"):
                self.assertRegex(installer[field], WINGET_PATTERNS[field], field)
        self.assertEqual(self.manifest("")["DefaultLocale"], "en-US")

    def test_winget_installer_is_this_runs_installer_with_its_switches(self):
        manifest = self.manifest(".installer")
        self.assertEqual(manifest["InstallerType"], "nullsoft")
        self.assertEqual(manifest["Scope"], "machine")
        self.assertEqual(manifest["ElevationRequirement"], "elevatesSelf")
        self.assertEqual(manifest["InstallerSwitches"]["Silent"], "/S")
        self.assertEqual(manifest["InstallerSwitches"]["SilentWithProgress"], "/S")
        self.assertEqual(manifest["InstallerSwitches"]["InstallLocation"], "/D=<INSTALLPATH>")
        [installer] = manifest["Installers"]
        self.assertEqual(installer["Architecture"], "x86")
        self.assertEqual(installer["InstallerSha256"].lower(), self.sha256["exe"])
        self.assertTrue(installer["InstallerUrl"].endswith(f"/{NAME}.exe"), installer["InstallerUrl"])
        # The uninstall entry's key, the suite's name (package_tests installs and reads it under Wine).
        self.assertEqual(manifest["ProductCode"], "Marovex Disc Suite")
        [entry] = manifest["AppsAndFeaturesEntries"]
        self.assertEqual(entry, {"DisplayName": "Marovex Disc Suite", "Publisher": "Marovex",
                                 "DisplayVersion": PRODUCT_VERSION,
                                 "ProductCode": manifest["ProductCode"]})

    def test_winget_locales_name_the_publisher_in_english_and_chinese(self):
        english, chinese = self.manifest(".locale.en-US"), self.manifest(".locale.zh-CN")
        self.assertEqual(english["PackageLocale"], "en-US")
        self.assertEqual(chinese["PackageLocale"], "zh-CN")
        for manifest in (english, chinese):
            self.assertEqual(manifest["Publisher"], "Marovex")
            self.assertTrue(3 <= len(manifest["ShortDescription"]) <= 256)
            self.assertTrue(3 <= len(manifest["License"]) <= 512)
        self.assertEqual(english["PackageName"], "Marovex Disc Suite")
        self.assertEqual(chinese["PackageName"], "Marovex \u5149\u76d8\u5957\u4ef6")
        self.assertRegex(chinese["ShortDescription"], "[\u4e00-\u9fff]")

    def test_scoop_manifest_is_this_runs_zip(self):
        scoop = self.scoop
        self.assertEqual(scoop["version"], PRODUCT_VERSION)
        self.assertEqual(scoop["hash"].lower(), self.sha256["zip"])
        self.assertTrue(scoop["url"].endswith(f"/{NAME}.zip"), scoop["url"])
        self.assertRegex(scoop["url"], WINGET_PATTERNS["InstallerUrl"])
        names = zipfile.ZipFile(Path(PACKAGES) / f"{NAME}.zip").namelist()
        self.assertEqual(scoop["extract_dir"], NAME)
        self.assertEqual(scoop["shortcuts"], [["Marovex.exe", "Marovex Disc Suite"]])
        self.assertIn(f"{scoop['extract_dir']}/Marovex.exe", names)
        self.assertIn(f"{scoop['extract_dir']}/{scoop['bin']}", names)
        for field in ("description", "homepage", "license"):
            self.assertTrue(scoop[field], field)

    def test_without_a_download_address_the_placeholder_never_resolves(self):
        urls = [self.scoop["url"]] + [i["InstallerUrl"] for i in self.manifest(".installer")["Installers"]]
        for url in urls:
            host = re.match(r"https?://([^/]+)/", url).group(1)
            if DOWNLOAD_URL:
                self.assertTrue(url.startswith(DOWNLOAD_URL.rstrip("/") + "/"), url)
            else:
                self.assertTrue(host.endswith(".invalid"), url)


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
    STAGE, PACKAGES, NAME, PRODUCT_VERSION, SOURCE, EPOCH, DOWNLOAD_URL, TOOLS = (sys.argv[1:9] + [""])[:8]
    EPOCH = int(EPOCH)
    del sys.argv[1:9]
    unittest.main(verbosity=2)
