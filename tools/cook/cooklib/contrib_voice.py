"""The Japanese HTS voice, fetched from Debian's contrib section into the cook's cache.

The voice is packaged in contrib, which a stock Debian machine's sources do not list. The cook
builds a private package list from the machine's own configured Debian sources (the same
addresses and suites, component contrib), downloads that one package with apt-get into its
cache and unpacks it with dpkg-deb. The system's sources, lists and package cache are never
touched, and neither root nor sudo is needed. Once unpacked, the voice is used from the cache
with no network.
"""
import fcntl
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

PACKAGE = "hts-voice-nitech-jp-atr503-m001"
VOICE_FILE = Path("usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice")
COMPONENT = "contrib"
FETCH_COMMAND = "python3 tools/cook/fetch_voice.py"


class VoiceMissing(Exception):
    """The voice is not in the cache and could not be fetched; the message is one line."""


class FetchFailed(Exception):
    """Why the fetch failed, before the message names the package and the command."""


def default_cache():
    """The cook's cache outside any build tree: $XDG_CACHE_HOME/little-orbit, or ~/.cache/."""
    base = os.environ.get("XDG_CACHE_HOME") or str(Path.home() / ".cache")
    return Path(base) / "little-orbit"


def _apt_source_files():
    """The machine's one-line list and deb822 source files, where apt-config says they are."""
    shell = subprocess.run(["apt-config", "shell", "LIST", "Dir::Etc::sourcelist/f",
                            "PARTS", "Dir::Etc::sourceparts/d"],
                           capture_output=True, text=True, check=True).stdout
    found = dict(re.findall(r"^(LIST|PARTS)='(.*)'$", shell, re.MULTILINE))
    files = [Path(found["LIST"])] if "LIST" in found else []
    if "PARTS" in found and Path(found["PARTS"]).is_dir():
        parts = sorted(Path(found["PARTS"]).iterdir())
        files += [p for p in parts if p.suffix in (".list", ".sources")]
    return [f for f in files if f.is_file()]


def _contrib_lines(text):
    """One-line sources ("deb [options] address suite components") turned to contrib."""
    made = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        match = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)$", line)
        if match and "main" in match.group(4).split():
            made.append(f"deb {match.group(1) or ''}{match.group(2)} {match.group(3)} {COMPONENT}")
    return made


def _stanzas(text):
    """deb822 stanzas as lists of (field, value lines), comments dropped."""
    stanzas, fields = [], []
    for line in text.splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                stanzas.append(fields)
            fields = []
        elif line[0] in " \t" and fields:
            fields[-1][1].append(line)
        elif ":" in line:
            name, value = line.split(":", 1)
            fields.append((name.strip(), [value.strip()]))
    return stanzas


def _contrib_stanzas(text):
    made = []
    for fields in _stanzas(text):
        values = {name.lower(): lines for name, lines in fields}
        first = {name: lines[0] for name, lines in values.items()}
        if ("deb" not in first.get("types", "").split() or "main" not in
                first.get("components", "").split() or first.get("enabled", "yes") == "no"):
            continue
        kept = ["Types: deb", f"URIs: {first['uris']}", f"Suites: {first['suites']}",
                f"Components: {COMPONENT}"]
        for name, lines in fields:
            if name.lower() == "signed-by":
                kept.append("\n".join([f"Signed-By: {lines[0]}"] + lines[1:]))
        made.append("\n".join(kept))
    return made


def private_sources():
    """The machine's Debian sources with component contrib, as one deb822 file's text."""
    one_line, stanzas = [], []
    for source in _apt_source_files():
        text = source.read_text(encoding="utf-8", errors="replace")
        if source.suffix == ".sources":
            stanzas += _contrib_stanzas(text)
        else:
            one_line += _contrib_lines(text)
    return one_line, stanzas


def _apt_options(folder):
    options = {"Dir::Etc::SourceList": folder / "sources.list",
               "Dir::Etc::SourceParts": folder / "sources.list.d",
               "Dir::State::Lists": folder / "lists", "Dir::Cache": folder / "cache"}
    args = [arg for name, value in options.items() for arg in ("-o", f"{name}={value}")]
    # Run as root, apt would hand the download to its sandbox user, who cannot write here.
    if os.geteuid() == 0:
        args += ["-o", "APT::Sandbox::User=root"]
    return args


def _last_line(text):
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    errors = [line for line in lines if line.startswith("E:")]
    return (errors or lines or ["no message"])[-1]


def _fetch(apt_dir, unpack_to):
    one_line, stanzas = private_sources()
    if not one_line and not stanzas:
        raise FetchFailed("the machine's apt sources list no Debian main section")
    for sub in ("sources.list.d", "lists/partial", "cache/archives/partial", "download"):
        (apt_dir / sub).mkdir(parents=True, exist_ok=True)
    (apt_dir / "sources.list").write_text("".join(line + "\n" for line in one_line))
    (apt_dir / "sources.list.d" / f"{COMPONENT}.sources").write_text(
        "\n\n".join(stanzas) + "\n" if stanzas else "")
    options = _apt_options(apt_dir)
    update = subprocess.run(["apt-get", *options, "update"], capture_output=True, text=True)
    download_dir = apt_dir / "download"
    for old in download_dir.glob("*.deb"):
        old.unlink()
    download = subprocess.run(["apt-get", *options, "download", PACKAGE], cwd=download_dir,
                              capture_output=True, text=True)
    debs = sorted(download_dir.glob(f"{PACKAGE}_*.deb"))
    if download.returncode != 0 or not debs:
        raise FetchFailed(f"apt-get download: {_last_line(download.stderr + update.stderr)}")
    unpack = subprocess.run(["dpkg-deb", "-x", str(debs[-1]), str(unpack_to)],
                            capture_output=True, text=True)
    if unpack.returncode != 0:
        raise FetchFailed(f"dpkg-deb -x: {_last_line(unpack.stderr)}")


def voice(cache=None):
    """The path of the voice file in the cache, fetching the package first if it is not there."""
    cache = Path(cache) if cache else default_cache()
    home = cache / PACKAGE
    wanted = home / "unpacked" / VOICE_FILE
    if wanted.is_file():
        return wanted
    try:
        home.mkdir(parents=True, exist_ok=True)
        with open(home / ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not wanted.is_file():
                staging = Path(tempfile.mkdtemp(dir=home, prefix="unpacking-"))
                try:
                    _fetch(home / "apt", staging)
                    if not (staging / VOICE_FILE).is_file():
                        raise FetchFailed(f"the package holds no {VOICE_FILE}")
                    shutil.rmtree(home / "unpacked", ignore_errors=True)
                    staging.rename(home / "unpacked")
                finally:
                    shutil.rmtree(staging, ignore_errors=True)
    except (FetchFailed, OSError, subprocess.CalledProcessError) as error:
        raise VoiceMissing(f"the Japanese voice {PACKAGE} is not in {home} and could not be "
                           f"fetched ({error}); fetch it with: {FETCH_COMMAND} --cache {cache}"
                           ) from error
    return wanted
