#!/usr/bin/env python3
"""Cooks Little Orbit's content: pictures, sound effects, narration and fonts.

    cook.py --content DIR --out DIR --work DIR [--jobs N] [--cache DIR]
    cook.py --content DIR --out DIR --work DIR --contact-sheet FILE
    cook.py --content DIR --out DIR --work DIR --catalogue FILE

The first form makes every file the game loads into --out, skipping what is up to date, with
as many jobs at once as --jobs, else LO_COOK_JOBS, else the build that runs it; the
Japanese voice is fetched into --cache (default $XDG_CACHE_HOME/little-orbit) the first time it
is needed. The second renders all cooked pictures onto one page; the third writes the list of
every cooked resource path. Exit status 2 means bad input (a table or recipe that cannot be
cooked) or a voice that cannot be had, with a message saying what is wrong.
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from cooklib import (build_jobs, catalogue, contact, contrib_voice, effects,  # noqa: E402
                     fonts, jobs, narration, pictures, tables)


def all_jobs(content_dir, cache):
    content_tables = tables.Tables(content_dir)
    # Narration first: its few long speech batches then run while the many short jobs fill in.
    return (narration.jobs(content_tables, cache) + pictures.jobs(content_dir)
            + effects.jobs(content_dir) + fonts.jobs(content_dir, content_tables))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--work", required=True, type=Path)
    parser.add_argument("--jobs", type=int, help="jobs at once (default: LO_COOK_JOBS, else the"
                        " job count of the make or ninja running the cook, else every core)")
    parser.add_argument("--cache", type=Path, default=contrib_voice.default_cache(),
                        help="where fetched voices are kept, outside any build tree")
    parser.add_argument("--contact-sheet", type=Path)
    parser.add_argument("--catalogue", type=Path)
    parser.add_argument("--quiet", action="store_true", help="report only the summary")
    args = parser.parse_args()
    log = (lambda line: None if not line.endswith(" s") else print(line)) if args.quiet else print
    try:
        if args.catalogue:
            catalogue.write(args.content, args.catalogue)
        elif args.contact_sheet:
            contact.render(args.content, args.out, args.work, args.contact_sheet)
        else:
            workers = args.jobs if args.jobs is not None else build_jobs.from_build()
            if workers < 1:
                raise build_jobs.JobsError(f"--jobs must be 1 or more, not {workers}")
            jobs.run(all_jobs(args.content, args.cache), args.out, args.work, workers, log)
    except (tables.TableError, jobs.CookError, contrib_voice.VoiceMissing, build_jobs.JobsError,
            OSError) as error:
        print(f"cook: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
