#!/usr/bin/env python3
"""The release steps CPack's own generators leave out (packaging/Packaging.cmake
runs them from PrePackage.cmake and PostPackage.cmake):

    release.py touch EPOCH FOLDER...
        every file and folder under FOLDER gets the time EPOCH: the installer
        stores the files' times, and they must not be the build's.
    release.py zip EPOCH ZIPFILE
        writes the zip anew: its entries in the order of their names, each
        with the time EPOCH, the same permissions and no extra fields (CPack's
        zip lists files in the file system's order and records the build's
        access and change times and the builder's user).
    release.py pe-time EPOCH PE_FILE
        sets the PE file's time stamp to EPOCH (and its checksum anew, where
        it has one): the installer's header (NSIS !packhdr), whose stub
        carries the time NSIS itself was built.
    release.py finish CONFIG_JSON PACKAGES_DIR [FRESH_FILE...]
        writes beside the packages, from the final files (signed, where
        signed): SHA256SUMS; for the installer a winget manifest (schema 1.6:
        version, installer, en-US default locale and zh-CN locale files,
        <id>*.yaml); for the zip a Scoop manifest (<scoop name>.json). The
        version, names and download address come from CONFIG_JSON
        (packaging/Packaging.cmake). FRESH_FILE: a package CPack has made but
        not yet copied into PACKAGES_DIR (it is taken instead of the copy there).
"""
import hashlib
import json
import os
import struct
import sys
import time
import zipfile

ZIP_EPOCH_MIN = 315532800  # 1980-01-01: zip times cannot say earlier


def touch(epoch, folders):
    for folder in folders:
        for root, dirs, files in os.walk(folder, topdown=False):
            for name in files + dirs:
                os.utime(os.path.join(root, name), (epoch, epoch), follow_symlinks=False)
        os.utime(folder, (epoch, epoch))


def rewrite_zip(epoch, path):
    with zipfile.ZipFile(path) as source:
        entries = [(info.filename, info.is_dir(), source.read(info)) for info in source.infolist()]
    # Every folder gets its own entry, as CPack gives them.
    names = {name for name, _, _ in entries}
    for name, _, _ in list(entries):
        parts = name.rstrip("/").split("/")[:-1]
        for i in range(1, len(parts) + 1):
            folder = "/".join(parts[:i]) + "/"
            if folder not in names:
                names.add(folder)
                entries.append((folder, True, b""))
    entries.sort(key=lambda entry: entry[0].encode("utf-8"))
    stamp = time.gmtime(max(epoch, ZIP_EPOCH_MIN))[:6]
    temporary = path + ".new"
    with zipfile.ZipFile(temporary, "w") as out:
        for name, is_folder, data in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3  # Unix permissions, as CPack writes them
            if is_folder:
                info.external_attr = (0o40755 << 16) | 0x10
                info.compress_type = zipfile.ZIP_STORED
                out.writestr(info, b"")
            else:
                mode = 0o100755 if name.lower().endswith(".exe") else 0o100644
                info.external_attr = mode << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                out.writestr(info, data, compresslevel=9)
    os.replace(temporary, path)


def pe_checksum(data, checksum_at):
    """The PE checksum: 16-bit one's-complement sum of the file without its
    checksum field, plus the file's length."""
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for i in range(0, len(padded), 2):
        if checksum_at <= i < checksum_at + 4:
            continue
        total += padded[i] | padded[i + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def set_pe_time(epoch, path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if data[:2] != b"MZ":
        sys.exit(f"{path}: not a PE file")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE file")
    struct.pack_into("<I", data, pe + 8, epoch & 0xFFFFFFFF)
    checksum_at = pe + 24 + 64
    if struct.unpack_from("<I", data, checksum_at)[0]:
        struct.pack_into("<I", data, checksum_at, pe_checksum(bytes(data), checksum_at))
    with open(path, "wb") as f:
        f.write(data)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def write_text(path, text):
    """Writes the file only when its text changes; LF line ends everywhere."""
    data = text.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def yaml_text(value):
    """A YAML scalar: a JSON string is a valid YAML double-quoted one."""
    return json.dumps(value, ensure_ascii=False)


def yaml_document(schema, fields):
    """A winget manifest file: fields in order; a list of mappings or of
    scalars, or a mapping, one level deep, as winget's own files are laid out."""
    lines = [f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{schema}.1.6.0.schema.json", ""]
    for key, value in fields:
        if isinstance(value, dict):
            lines.append(f"{key}:")
            lines += [f"  {k}: {yaml_text(v)}" for k, v in value.items()]
        elif isinstance(value, list):
            lines.append(f"{key}:")
            for item in value:
                if isinstance(item, dict):
                    first = True
                    for k, v in item.items():
                        lines.append(f"{'- ' if first else '  '}{k}: {yaml_text(v)}")
                        first = False
                else:
                    lines.append(f"- {yaml_text(item)}")
        else:
            lines.append(f"{key}: {yaml_text(value)}")
    return "\n".join(lines) + "\n"


def download_url(config, file_name):
    return config["download_url"].rstrip("/") + "/" + file_name


def winget_manifests(config, installer_name, installer_sha256):
    """{file name: text} of the four winget files."""
    ident, version = config["winget_identifier"], config["version"]
    head = [("PackageIdentifier", ident), ("PackageVersion", version)]
    tail = lambda kind: [("ManifestType", kind), ("ManifestVersion", "1.6.0")]
    files = {}
    files[f"{ident}.yaml"] = yaml_document("version", head + [("DefaultLocale", "en-US")] + tail("version"))
    files[f"{ident}.installer.yaml"] = yaml_document("installer", head + [
        ("Platform", ["Windows.Desktop"]),
        ("InstallerType", "nullsoft"),
        ("Scope", "machine"),
        ("InstallModes", ["interactive", "silent", "silentWithProgress"]),
        ("InstallerSwitches", {"Silent": "/S", "SilentWithProgress": "/S",
                               "InstallLocation": "/D=<INSTALLPATH>"}),
        ("UpgradeBehavior", "install"),
        ("ElevationRequirement", "elevatesSelf"),
        # NSIS installers have no product code: winget takes the uninstall
        # entry's key for one.
        ("ProductCode", config["uninstall_key"]),
        ("AppsAndFeaturesEntries", [{"DisplayName": config["product_name"],
                                     "Publisher": config["publisher"],
                                     "DisplayVersion": version,
                                     "ProductCode": config["uninstall_key"]}]),
        ("Installers", [{"Architecture": "x86",
                         "InstallerUrl": download_url(config, installer_name),
                         "InstallerSha256": installer_sha256.upper()}]),
    ] + tail("installer"))
    for locale in config["locales"]:
        kind = "defaultLocale" if locale["locale"] == "en-US" else "locale"
        files[f"{ident}.locale.{locale['locale']}.yaml"] = yaml_document(kind, head + [
            ("PackageLocale", locale["locale"]),
            ("Publisher", config["publisher"]),
            ("PackageName", locale["name"]),
            ("PackageUrl", config["homepage"]),
            ("License", locale["license"]),
            ("Copyright", config["copyright"]),
            ("ShortDescription", locale["short_description"]),
        ] + tail(kind))
    return files


def scoop_manifest(config, zip_name, zip_sha256):
    manifest = {
        "version": config["version"],
        "description": config["locales"][0]["short_description"],
        "homepage": config["homepage"],
        "license": config["locales"][0]["license"],
        "url": download_url(config, zip_name),
        "hash": zip_sha256,
        "extract_dir": zip_name[:-len(".zip")],
        "bin": "marovex-check.exe",
        "shortcuts": [["Marovex.exe", config["product_name"]]],
    }
    return json.dumps(manifest, ensure_ascii=False, indent=4) + "\n"


def finish(config_path, packages_dir, fresh):
    with open(config_path, encoding="utf-8") as f:
        config = json.load(f)
    name = config["package_name"]
    found = {}
    for ext in ("exe", "zip"):
        file_name = f"{name}.{ext}"
        fresh_one = [p for p in fresh if os.path.basename(p) == file_name]
        if fresh_one:
            found[ext] = fresh_one[0]
        elif os.path.isfile(os.path.join(packages_dir, file_name)):
            found[ext] = os.path.join(packages_dir, file_name)
    sums = {os.path.basename(path): sha256(path) for path in found.values()}
    write_text(os.path.join(packages_dir, "SHA256SUMS"),
               "".join(f"{digest}  {file_name}\n" for file_name, digest in sorted(sums.items())))
    if "exe" in found:
        file_name = os.path.basename(found["exe"])
        for manifest, text in winget_manifests(config, file_name, sums[file_name]).items():
            write_text(os.path.join(packages_dir, manifest), text)
    if "zip" in found:
        file_name = os.path.basename(found["zip"])
        write_text(os.path.join(packages_dir, config["scoop_name"] + ".json"),
                   scoop_manifest(config, file_name, sums[file_name]))


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "touch" and len(argv) >= 4:
        touch(int(argv[2]), argv[3:])
    elif command == "pe-time" and len(argv) == 4:
        set_pe_time(int(argv[2]), argv[3])
    elif command == "zip" and len(argv) == 4:
        rewrite_zip(int(argv[2]), argv[3])
    elif command == "finish" and len(argv) >= 4:
        finish(argv[2], argv[3], argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
