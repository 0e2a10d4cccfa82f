"""Incremental, parallel running of cook jobs.

Each job makes one file. Its key is a hash of everything the file is made from: the job's
parameters, the bytes of its source files, the source of the cook modules that make it and the
keys of the jobs it builds on. The keys of the last cook are kept in a manifest in the work
folder; a job runs only when its file is missing or its key changed, so a clean cook makes
everything and a cook after an edit makes only what the edit touches. Files that an earlier
cook made and no job makes any more are removed.

Outputs whose path starts with "@" are intermediates: they go to the work folder, not into the
cooked content.
"""
import concurrent.futures
import hashlib
import json
import os
import shutil
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

MANIFEST_NAME = ".cook-manifest.json"


@dataclass
class Job:
    output: str
    action: object  # callable(out_path: Path, tmp_dir: Path, ctx: Context)
    inputs: list = field(default_factory=list)
    params: str = ""
    after: list = field(default_factory=list)
    modules: list = field(default_factory=list)


@dataclass
class Context:
    """What a running job may look at: where other jobs' files are."""
    out_dir: Path
    work_dir: Path

    def path(self, output):
        if output.startswith("@"):
            return self.work_dir / output[1:]
        return self.out_dir / output


class CookError(Exception):
    pass


def _hash_file(path, cache):
    path = Path(path)
    if path not in cache:
        cache[path] = hashlib.sha256(path.read_bytes()).hexdigest()
    return cache[path]


def _keys(jobs):
    by_output = {job.output: job for job in jobs}
    cache, keys = {}, {}

    def key(job, trail=()):
        if job.output in keys:
            return keys[job.output]
        if job.output in trail:
            raise CookError(f"jobs build on each other in a circle: {job.output}")
        h = hashlib.sha256(job.params.encode("utf-8"))
        for item in job.inputs + job.modules:
            h.update(str(item).encode() + _hash_file(item, cache).encode())
        for dep in job.after:
            if dep not in by_output:
                raise CookError(f"{job.output} builds on {dep}, which no job makes")
            h.update(key(by_output[dep], trail + (job.output,)).encode())
        keys[job.output] = h.hexdigest()
        return keys[job.output]

    for job in jobs:
        key(job)
    return keys


def _load_manifest(path):
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return {}


def _run_one(job, ctx):
    target = ctx.path(job.output)
    target.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=ctx.work_dir, prefix="job-") as tmp:
        tmp = Path(tmp)
        staged = tmp / ("out" + "".join(Path(job.output).suffixes))
        job.action(staged, tmp, ctx)
        if not staged.is_file() or staged.stat().st_size == 0:
            raise CookError(f"{job.output}: the job made no file")
        os.replace(staged, target)


def run(jobs, out_dir, work_dir, workers, log=print):
    """Cooks what is out of date; returns the number of jobs that ran."""
    outputs = [job.output for job in jobs]
    if len(set(outputs)) != len(outputs):
        twice = sorted({o for o in outputs if outputs.count(o) > 1})
        raise CookError(f"two jobs make the same file: {', '.join(twice)}")
    ctx = Context(Path(out_dir), Path(work_dir))
    ctx.out_dir.mkdir(parents=True, exist_ok=True)
    ctx.work_dir.mkdir(parents=True, exist_ok=True)
    manifest_path = ctx.work_dir / MANIFEST_NAME
    old = _load_manifest(manifest_path)
    keys = _keys(jobs)
    _prune(old, keys, ctx, log)
    stale = {j.output for j in jobs if old.get(j.output) != keys[j.output]
             or not ctx.path(j.output).is_file()}
    done = {o: old[o] for o in old if o in keys and o not in stale}
    pending = [j for j in jobs if j.output in stale]
    failures = _run_pending(pending, ctx, workers, done, keys, manifest_path, log)
    manifest_path.write_text(json.dumps(done, indent=0, sort_keys=True))
    if failures:
        raise CookError("\n".join(failures))
    return len(pending)


def _prune(old, keys, ctx, log):
    for output in old:
        if output not in keys:
            path = ctx.path(output)
            if path.is_file():
                path.unlink()
                log(f"removed {output}")


def _run_pending(pending, ctx, workers, done, keys, manifest_path, log):
    waiting = {job.output: job for job in pending}
    running, failures = {}, []
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        while waiting or running:
            for output, job in list(waiting.items()):
                if all(dep not in waiting and dep not in running.values() for dep in job.after):
                    if any(dep in failed_outputs(failures) for dep in job.after):
                        failures.append(f"{output}: skipped, a file it needs failed")
                        del waiting[output]
                        continue
                    running[pool.submit(_run_one, job, ctx)] = output
                    del waiting[output]
            if not running:
                break
            finished, _ = concurrent.futures.wait(
                running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in finished:
                output = running.pop(future)
                error = future.exception()
                if error is None:
                    done[output] = keys[output]
                    log(f"cooked {output}")
                else:
                    failures.append(f"{output}: {error}")
            manifest_path.write_text(json.dumps(done, indent=0, sort_keys=True))
    log(f"{len(pending) - len(failures)} of {len(pending)} files cooked "
        f"in {time.monotonic() - started:.1f} s")
    return failures


def failed_outputs(failures):
    return {line.split(":", 1)[0] for line in failures}
