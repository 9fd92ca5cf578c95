#!/usr/bin/env python3
"""Runs the benches and writes the table of bench/README.md: one row a figure with its target, its peer where it
has one, the ratio, whether the target is met and the machine's load while it ran.

    scripts/bench-table.py [--build DIR] [--cores 6,7] [--rounds N] [--only REGEX] [--slow] [--list] [--print]

Each row runs its bench on the cores given (taskset), N times (at least 5; a Google Benchmark program as N
repetitions, a program with a peer of its own as N rounds of ours and the peer in turn) and takes the medians.
Rows not run keep what the last run wrote. The benches that need a display get a virtual one of their own on the
same cores; every bench gets a home of its own. --only picks rows by their names; --slow adds the rows that take
many minutes; --list names the rows; --print writes the table to stdout instead of the README.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
README = os.path.join(ROOT, "bench", "README.md")
BEGIN = "<!-- The table below is written by scripts/bench-table.py; a row is changed by running it again. -->"
END = "<!-- end of the table -->"
COLUMNS = ["row", "task", "ours", "peer", "ratio", "target", "met", "load", "command"]


class Row:
    """A row: its name, what it measures, the command it runs and how its figures come out of the output."""

    def __init__(self, name, task, command, figures, target, peer="-", slow=False, repeat=False, display=False,
                 gbench=None, why=""):
        self.name = name
        self.task = task
        self.command = command
        self.figures = figures  # function(outputs, json runs) -> (ours text, peer text, ratio text, met bool)
        self.target = target
        self.peer = peer
        self.slow = slow
        self.repeat = repeat  # run the command `rounds` times (one process a round) and take medians
        self.display = display
        self.gbench = gbench  # regex of the Google Benchmark cases the row reads, or None
        self.why = why  # what a missed target comes from, as measured


def fmt(value, digits=None):
    if value is None:
        return "-"
    if digits is None:
        if 0 < abs(value) < 0.1:
            return f"{value:.2g}"
        digits = 0 if value >= 100 else 1 if value >= 10 else 2 if value >= 1 else 3
    return f"{value:,.{digits}f}"


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


# --- Google Benchmark rows -------------------------------------------------------------------------------------------

def gbench_medians(runs, name, field="real_time"):
    """The medians over the repetitions (or over the processes) of a case's time in ms, or of a counter."""
    values = []
    for run in runs:
        if run.get("run_name") != name:
            continue
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        value = run.get(field)
        if value is None:
            continue
        if field in ("real_time", "cpu_time"):
            value = value * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
        values.append(value)
    return median(values)


def ms_row(name, task, program, cases, target_ms, field="real_time", unit="ms", **extra):
    """Each case's median time (or counter) against its target in ms; `cases` lists the case names in order and
    `target_ms` one target or one a case."""
    targets = target_ms if isinstance(target_ms, list) else [target_ms] * len(cases)
    regex = "^(" + "|".join(re.escape(c) for c in cases) + ")$"

    def figures(outputs, runs):
        values = [gbench_medians(runs, c, field) for c in cases]
        if any(v is None for v in values):
            return None
        met = all(v <= t for v, t in zip(values, targets))
        text = " / ".join(fmt(v) for v in values) + " " + unit
        if field == "real_time":
            work = [gbench_medians(runs, c, "cpu_time") for c in cases]
            if None not in work:
                text += " (processor " + " / ".join(fmt(w) for w in work) + " " + unit + ")"
                if not met and all(w <= t for w, t in zip(work, targets)):
                    return text, "-", "-", LoadOnly(work)
        return text, "-", "-", met

    target_text = " / ".join(fmt(t) for t in targets) + " " + unit
    return Row(name, task, [program, f"--benchmark_filter={regex}"], figures, target_text, gbench=regex, **extra)


class Measured:
    """A missed target with what it comes from, as the row's own run measured it."""

    def __init__(self, why):
        self.why = why

    def __bool__(self):
        return False

    def reason(self):
        return self.why


class LoadOnly:
    """A wall time over its target whose processor time is within it: what is over is the time the machine's
    other processes took from the cores."""

    def __init__(self, work):
        self.work = work

    def __bool__(self):
        return False

    def reason(self):
        return "the processor time is within the target; the rest of the wall time went to the machine's other " \
               "processes (see the load)"


def rate_row(name, task, program, cases, per_iteration, target, unit, scale=1e6, prefix="M "):
    """A rate: `per_iteration` things in each case's median time, against a least rate; shown in units of
    `scale`."""
    regex = "^(" + "|".join(re.escape(c) for c in cases) + ")$"

    def figures(outputs, runs):
        values = [gbench_medians(runs, c) for c in cases]
        if any(v is None for v in values):
            return None
        rates = [per_iteration / (v / 1000) for v in values]
        return (" / ".join(fmt(r / scale, 1) for r in rates) + f" {prefix}{unit}", "-", "-",
                all(r >= target for r in rates))

    return Row(name, task, [program, f"--benchmark_filter={regex}"], figures,
               f"{fmt(target / scale, 0)} {prefix}{unit} or more", gbench=regex)


def counter_row(name, task, program, case, pairs, processes=False, **extra):
    """Counters of one case against targets: `pairs` lists (counter, target, label); with `processes` each run is
    a process of its own (the first of a process is what is measured)."""

    def figures(outputs, runs):
        values = [gbench_medians(runs, case, counter) for counter, _, _ in pairs]
        if any(v is None for v in values):
            return None
        met = all(v <= t for v, (_, t, _) in zip(values, pairs))
        return " / ".join(f"{label} {fmt(v)}" for v, (_, _, label) in zip(values, pairs)) + " ms", "-", "-", met

    target = " / ".join(f"{label} {fmt(t)}" for _, t, label in pairs) + " ms"
    command = [program, f"--benchmark_filter=^{re.escape(case)}$"]
    if processes:
        command.append("--benchmark_min_time=0.000001")
    return Row(name, task, command, figures, target, gbench="^" + re.escape(case) + "$", repeat=processes, **extra)


# --- rows read from a program's own summary lines ----------------------------------------------------------------------

def line_row(name, task, command, pattern, target, peer_label, limit, repeat=False, slow=False, display=False,
             why="", ours_unit="ms", peer_unit="ms", own_limits=None):
    """Every line matching `pattern` (groups: ours, peer) gives a pair; the row shows each pair's ours, peer and
    ratio (the medians over the runs when the command runs several times) against the ratio limit, and with
    `own_limits` each of ours against its own limit too."""
    regex = re.compile(pattern)

    def figures(outputs, runs):
        pairs = []
        for output in outputs:
            found = [(float(m.group(1).replace(",", "")), float(m.group(2).replace(",", "")))
                     for m in regex.finditer(output)]
            if found:
                pairs.append(found)
        if not pairs or any(len(p) != len(pairs[0]) for p in pairs):
            return None
        ours = [median([p[i][0] for p in pairs]) for i in range(len(pairs[0]))]
        peers = [median([p[i][1] for p in pairs]) for i in range(len(pairs[0]))]
        ratios = [o / p if p else None for o, p in zip(ours, peers)]
        met = all(r is not None and r <= limit for r in ratios)
        if own_limits is not None:
            met = met and len(own_limits) == len(ours) and all(o <= t for o, t in zip(ours, own_limits))
        return (" / ".join(fmt(o) for o in ours) + f" {ours_unit}",
                peer_label + ": " + " / ".join(fmt(p) for p in peers) + f" {peer_unit}",
                " / ".join(fmt(r, 2) for r in ratios), met)

    return Row(name, task, command, figures, target, repeat=repeat, slow=slow, display=display, why=why)


def long_task_reason(limit, wall, cpu, count, thread):
    """What a long task's window run spends beyond the bare run's, from the figures the row measured."""
    parts = []
    if count is not None:
        parts.append(f"the task's work counted without the bar's repaints is {fmt(count, 3)} times the instructions "
                     f"(callgrind)")
    if thread:
        wu, bu, ws, bs = thread
        if bu > 0:
            parts.append(f"the task's thread spends {fmt(wu / bu, 2)} times the user time ({fmt(wu)} against "
                         f"{fmt(bu)} ms) and {fmt(ws)} against {fmt(bs)} ms in the kernel")
    if cpu <= limit:
        parts.append(f"the process's processor time is {fmt(cpu, 2)} times, within the target: the rest of the wall "
                     f"time ({fmt(wall, 2)} times) is time the machine's load took from the cores")
    elif thread and thread[1] > 0 and thread[0] / thread[1] <= limit:
        parts.append("what is over is the kernel's time beside the task's own")
    elif count is not None and count <= limit:
        parts.append("the task's instructions are within the target: what is over is work beside them (the bar's "
                     "repaints, the window's own) or the same instructions running slower")
    return "; ".join(parts) if parts else ""


PDF_LOOM_NOTE = ("under perf (one run each, cores 6,7, load 50) the task's thread is in the kernel for page faults "
                 "of fresh memory in both: the picture page's render filled into a fresh bitmap and the PDF writer's "
                 "copy of its pixels, each faulted in on huge pages; through the window the kernel first compacts "
                 "memory for them (page migration, draining of per-core free lists), 3,353 samples against 2,256 "
                 "for the same faults without a window; its system calls (strace -c over the whole run) took 0.34 s, "
                 "two thirds of it other threads' futex waits, none a wait on the X server")
IMPORT_NOTE = ("what the window adds is the bars: under strace the import through the window makes no "
               "system call (no round trip to the X server, no wait) and ends before the bar's first repaint (33 ms); "
               "under perf (import-200, four runs) 2.4 ms of its 18 ms go to making the two passes' bars (the "
               "caption's text measured by pango 0.9 ms, the caption's and the bar's windows 1.2 ms) and 0.4 ms to "
               "removing them, while the import's own functions take the same samples as in the bare runs")


def long_task_rows():
    """The long tasks through the started window beside the same tasks without one (bench/ui/long_tasks)."""
    tasks = [
        ("import-bug", "picture import's colour reduction onto the sample \"Жучок\" (40 x 48 peyote, 7 colours), a "
                       "400 x 300 picture, 20 colours", 1.2),
        ("import-200", "the same onto a 200 x 200 loom of 60 colours", 1.2),
        ("import-1000", "the same onto a 1000 x 1000 loom of 60 colours", 1.2),
        ("pdf-loom", "design PDF of the 200 x 200 loom: picture, colour list, word chart, colour map", 1.1),
        ("pdf-star", "design PDF of the sample star \"Звезда с отверстием\", every section", 1.1),
        ("picture-6000", "picture export of the 200 x 200 loom at 300 dpi (6000 x 6000) as a bitmap with its colour "
                         "map below", 1.1),
        ("sheets", "the same at 150 dpi cut into 3 x 3 sheets", 1.1),
        ("labels", "a text label 400 pixels high with an 8-layer shadow drawn into a 3000 x 800 picture (its "
                   "rasterising, shadow and painting each step a bar once an ink pixel)", 1.1),
    ]
    # What a run through the window does beyond the bare one, as measured by hand where the row's figures cannot
    # tell it.
    notes = {
        "import-bug": IMPORT_NOTE,
        "import-200": IMPORT_NOTE,
        "pdf-loom": PDF_LOOM_NOTE,
    }
    rows = []
    for task, text, limit in tasks:
        pattern = (r"task " + re.escape(task) + r": window ([\d.]+) ms \(cpu ([\d.]+)\), bare ([\d.]+) ms "
                   r"\(cpu ([\d.]+)\)")

        def figures(outputs, runs, pattern=pattern, limit=limit, task=task, note=notes.get(task, "")):
            text = "\n".join(outputs)
            m = re.search(pattern, text)
            if not m:
                return None
            w, wc, b, bc = (float(g) for g in m.groups())
            counted = re.search(r"task " + re.escape(task) + r": instructions window (\d+), bare (\d+)", text)
            thread = re.search(r"task " + re.escape(task) + r": .*task thread user ([\d.]+) and ([\d.]+) ms, "
                               r"system ([\d.]+) and ([\d.]+) ms", text)
            wu, bu, ws, bs = (float(g) for g in thread.groups()) if thread else (None,) * 4
            ratio = f"{fmt(w / b, 2)} (processor {fmt(wc / bc, 2)}"
            if thread and bu > 0:
                ratio += f"; user {fmt(wu / bu, 2)}"
            count = int(counted.group(1)) / int(counted.group(2)) if counted else None
            ratio += f"; instructions {fmt(count, 3)})" if count else ")"
            met = w / b <= limit
            if not met:
                reason = long_task_reason(limit, w / b, wc / bc, count, thread and (wu, bu, ws, bs))
                met = Measured("; ".join(part for part in (reason, note) if part))
            ours = f"{fmt(w)} ms (processor {fmt(wc)} ms" + (f"; its thread user {fmt(wu)}, system {fmt(ws)} ms)"
                                                              if thread else ")")
            peer = f"without a window: {fmt(b)} ms (processor {fmt(bc)} ms" + (
                f"; its thread user {fmt(bu)}, system {fmt(bs)} ms)" if thread else ")")
            return ours, peer, ratio, met

        row = Row("window-" + task, f"through the started window, beside the same without one: {text}",
                  ["long_tasks", "{rounds}", task], figures, fmt(limit, 1), display=True)
        # The instructions each runs, counted once under callgrind (the bar's repaints, which come by the clock,
        # left out): a witness whatever the load.
        row.also = ["long_tasks", "count", task]
        rows.append(row)
    return rows


# What the start-up rows' missed targets come from, measured under perf (one run each, cores 6,7, load 30-45).
START_EMPTY_WHY = ("under perf the program's own windows take some 38 ms of processor more than the stock "
                   "controls: the control pane's pixel-sized fonts measured through pango 13 ms, its colour list "
                   "and shape panel 15 ms, the menu bar's layout 7 ms; and the first paints of the design view, "
                   "the pane's group box and colour list fault in their kept pictures, on huge pages cleared whole "
                   "(and on a busy machine compacted first), 28 ms. The same start with those windows on 4 KB "
                   "pages was no faster (median of 7 runs each in turn, 482 against 463 ms at load 32-40), so "
                   "they were kept")
START_SAMPLE_WHY = ("under perf the sample's open is 213 ms, 177 ms of it the kernel clearing the fresh huge "
                    "pages of the design's whole render picture (32 MB) as its backing is first filled (a design "
                    "under 250,000 beads is drawn whole before it is shown, not a part at a time behind a "
                    "likeness), and 26 ms faulting in the room for its shrunk copy; the first paint 24 ms. Huge "
                    "pages are not what costs: on this machine each page-table entry set is a call to the "
                    "hypervisor, and the same picture on 4 KB pages (MADV_NOHUGEPAGE) showed the sample later, "
                    "750 against 636 ms (medians of 7 runs each in turn, cores 6,7, load 50-60), so they were "
                    "kept; what costs is the fresh memory itself, which a bit-for-bit picture cannot do without")
START_1M_WHY = ("under perf, after the furniture, the design's open: the million bead records read from the file "
                "129 ms (the bench's open-1m takes 76 ms because it opens the file again and again in one "
                "process, the records landing in memory the open before freed; at start they land on fresh huge "
                "pages the kernel clears as they are first written, 8 % of the run under perf; faulting them in on a "
                "second thread beside the read gave nothing measurable, 504 against 508 ms, medians of 14 runs "
                "each in turn at load 25-30, the fresh pages coming at 0.2 ms each then), the file's "
                "checksum 8 ms (read once; it was read twice), the colour counts 8 ms, taken once (the view, the pane's "
                "list and the status bar took them four times more before the first paint, the counting 40 ms "
                "under perf against 13 ms now, the status bar's count after the first paint included; they show "
                "the read's until the view first draws; the processor time to the first content swings from 245 "
                "to 768 ms between runs at load 7-26, more than the saving), the pane's list of 461 colours' rows "
                "12 ms; the first "
                "paint 59 ms (the likeness drawn from a million beads 31 ms, the view's kept picture faulted in "
                "18 ms, the marks 8 ms). The picture's backing is filled a band at a time after it, and the "
                "recent-design thumbnail (the whole picture finished, resampled and stored, some 200 ms) waits "
                "for the view's first paint. Reading the file on a second thread while the furniture is built "
                "(some 140 ms of the above) is not done yet: the read decodes the design's own picture through "
                "the image kit, old versions write their picture file out, and the crash guard's mark must be "
                "set before it; none of them has been made safe off the main thread")


def start_rows():
    """Start-up from bench/ui/start_settle: the middles of its runs, each case a process of its own, in turn."""
    command = ["start_settle", "{rounds}"]

    def middles(outputs):
        for output in outputs:
            found = dict(re.findall(r"^\s+(\S+(?: beads)?)\s+\d+ / +([\d.]+) / +\d+", output, re.M))
            shown = re.search(r"1M beads shown at ([\d.]+) ms", output)
            if found:
                found = {k: float(v) for k, v in found.items()}
                if shown:
                    found["1M shown"] = float(shown.group(1))
                return found
        return None

    def pair(ours, peer, label, limit, why=""):
        def figures(outputs, runs):
            m = middles(outputs)
            if not m or ours not in m or peer not in m:
                return None
            x = m[ours] / m[peer]
            met = x <= limit
            if not met and why and peer == "bare" and "furniture" in m:
                met = Measured(f"the frame of stock controls with the same furniture alone settles at "
                               f"{fmt(m['furniture'])} ms, {fmt(m['furniture'] / m['bare'], 2)} times the bare "
                               f"frame; {why}")
            elif not met and peer == "bare" and "Stitchora" in m and "furniture" in m:
                reason = (f"the frame of stock controls with the same furniture alone settles at "
                          f"{fmt(m['furniture'])} ms, {fmt(m['furniture'] / m['bare'], 2)} times the bare frame, and "
                          f"the program with no design at {fmt(m['Stitchora'])} ms, "
                          f"{fmt(m['Stitchora'] / m['furniture'], 2)} times that frame: the furniture's start")
                if ours != "Stitchora":
                    reason += " comes before any design; the design's open and first picture come on top of it"
                met = Measured(reason)
            return f"{fmt(m[ours])} ms", f"{label}: {fmt(m[peer])} ms", fmt(x, 2), met
        return figures

    return [
        Row("start-empty", "Stitchora settled at start with no design, beside a bare wx frame of the same size",
            command, pair("Stitchora", "bare", "bare frame", 1.5), "1.5", display=True),
        Row("start-furniture", "Stitchora settled at start with no design, beside a frame of stock wx controls with "
            "the same furniture (menus, tool bar, panes, status bar)", command,
            pair("Stitchora", "furniture", "stock-controls frame", 1.15), "1.15", display=True, why=START_EMPTY_WHY),
        Row("start-sample", "Stitchora settled at start with the sample OM.wvd, beside the bare frame", command,
            pair("OM.wvd", "bare", "bare frame", 1.5, START_SAMPLE_WHY), "1.5", display=True),
        Row("start-1m", "a million-bead design (1000 x 1000 loom, 461 colours) on the command line: its first "
            "content on the screen, beside the bare frame's start", command,
            pair("1M shown", "bare", "bare frame", 2.0, START_1M_WHY), "2.0", display=True),
    ]


def memory_row():
    """What the import adds to memory at its peak against twice the design's bead records."""
    cases = ["WholeImport/1600/0/iterations:3", "WholeImport/3200/0/iterations:1"]

    def figures(outputs, runs):
        added = [gbench_medians(runs, c, "added_MB") for c in cases]
        allowed = [gbench_medians(runs, c, "added_target_MB") for c in cases]
        if None in added or None in allowed:
            return None
        ratios = [a / b for a, b in zip(added, allowed)]
        return (" / ".join(fmt(a) for a in added) + " MB", "twice the design's records: " +
                " / ".join(fmt(b) for b in allowed) + " MB", " / ".join(fmt(x, 2) for x in ratios),
                all(x <= 1.0 for x in ratios))

    regex = "^(" + "|".join(re.escape(c) for c in cases) + ")$"
    return Row("import-memory", "picture-colour import, memory it adds at its peak (the session's copy for Cancel "
               "counted), 1600 / 3200", ["picture_import", f"--benchmark_filter={regex}"], figures, "1.0",
               gbench=regex)


def first_of_process_row(name, task, program, cases, target):
    """Each case once in a new process (a process a case and a round), its one iteration's time."""

    def figures(outputs, runs):
        values = [gbench_medians(runs, c) for c in cases]
        if None in values:
            return None
        return " / ".join(fmt(v) for v in values) + " ms", "-", "-", all(v <= target for v in values)

    regex = "^(" + "|".join(re.escape(c) for c in cases) + ")$"
    row = Row(name, task, [program, f"--benchmark_filter={regex}", "--benchmark_min_time=0.000001"], figures,
              f"{fmt(target)} ms", gbench=regex, repeat=True)
    row.one_case_a_process = cases
    return row


def scaled_copy_row():
    cases = ["BM_ScaledCopy", "BM_PlainResample"]

    def figures(outputs, runs):
        ours, peer = (gbench_medians(runs, c) for c in cases)
        if ours is None or peer is None:
            return None
        return f"{fmt(ours)} ms", f"the plain resample of a buffer: {fmt(peer)} ms", fmt(ours / peer, 2), \
            ours <= peer
    regex = "^(BM_ScaledCopy|BM_PlainResample)$"
    return Row("scaled-copy", "scaled copy of a 4000 x 3000 picture to 1000 x 750 beside the plain resample of a "
               "buffer of the same size", ["picture_io", f"--benchmark_filter={regex}"], figures, "1.0",
               gbench=regex)


def save_row():
    """The save beside the floor by wall time, and by the processor time each takes."""

    def figures(outputs, runs):
        text = "\n".join(outputs)
        wall = re.search(r"median ([\d.]+) ms against ([\d.]+) ms for their write", text)
        work = re.search(r"processor time: median ([\d.]+) ms a save against ([\d.]+) ms a write", text)
        if not wall:
            return None
        ours, floor = float(wall.group(1)), float(wall.group(2))
        ratio = fmt(ours / floor, 2)
        ours_text, floor_text = f"{fmt(ours)} ms", f"the floor: {fmt(floor)} ms"
        if work:
            a, b = float(work.group(1)), float(work.group(2))
            ours_text += f" (processor {fmt(a)} ms)"
            floor_text += f" (processor {fmt(b)} ms)"
            ratio += f" (processor {fmt(a / b, 2)})"
        met = ours / floor <= 1.2
        if not met and work and a / b <= 1.2:
            met = Measured(f"the processor time is {fmt(a / b, 2)} times the floor's, within the target; the rest of "
                           f"the wall time is waiting, not work: on the disk's flushes and on the cores the machine's "
                           f"load takes (see the load)")
        return ours_text, floor_text, ratio, met

    return Row("save-1m", "save of a million-bead design beside the floor of a save that keeps the old file on any "
               "failure (the same bytes written, flushed, renamed and the folder flushed), in turn",
               ["design_files", "turns", "{rounds}"], figures, "1.2")


def metafile_row():
    def figures(outputs, runs):
        found = [re.search(r"slowest open ([\d.]+) ms.*?peak memory ([\d.]+) MB", o) for o in outputs]
        found = [(float(m.group(1)), float(m.group(2))) for m in found if m]
        if not found:
            return None
        slowest, peak = median([f[0] for f in found]), median([f[1] for f in found])
        return f"{fmt(slowest)} ms / {fmt(peak)} MB", "-", "-", slowest <= 1000 and peak <= 300
    return Row("metafiles", "enhanced metafile open: the slowest of 16 varied files / the peak memory over them",
               ["metafile_open"], figures, "1000 ms / 300 MB", repeat=True, why=METAFILE_WHY)


# What a missed target comes from where a row's own figures cannot tell it, as measured by hand.
PAINT_WHY = ("a paint after a bead recoloured shrinks the whole rendered picture again, as a first paint does: any "
             "change of the picture drops the kept shrink (the shrink, CDC::StretchSurface, is 84 % of these "
             "paints' instructions under callgrind)")


NEW_PICTURES_WHY = ("each case's time is two paints of a picture at a new zoom: the first shrinks the whole "
                    "2880 x 2880 render in bands on both cores and lays the marks in strips after it, the second "
                    "copies the kept shrink and puts the marks back (the bench's counters on cores 6,7 at load 34-36: "
                    "first 4.9 / 4.9 / 6.9 / 6.6 / 4.8 ms, second 0.9-1.0 ms); the rounds and the star lay their "
                    "marks over beads in no grid, some 2 ms more than the looms' and brick's; not measured on a quiet "
                    "machine")
METAFILE_WHY = ("the slow opens are the drawing of the SVG text libemf2svg makes of the metafile: under perf, the "
                "densest file (printer600_a4_dense.emf, 10 MB of records) spends 30 % of its samples in cairo, 24 % in "
                "librsvg and 29 % in the allocator, 1 % in our own code")


def rows():
    r = long_task_rows()
    r += start_rows()
    r.append(ms_row("import", "picture-colour import of a photo-like 1600 x 1600 picture onto a loom of the same "
                    "size, 40 of 461 colours / of noise (2.37 M colours) / photo-like 3200 x 3200",
                    "picture_import", ["WholeImport/1600/0/iterations:3", "WholeImport/1600/1/iterations:3",
                                       "WholeImport/3200/0/iterations:1"], [1000, 1000, 4000], field="time_ms"))
    r.append(memory_row())
    r.append(ms_row("import-stages", "picture-colour import stages at 1600: sampling / reduction to 40 colours / one "
                    "slider release of the colour adjustment on a 1000 x 1000 loom", "picture_import",
                    ["SampleLoom1600", "ReduceLoom1600To40", "AdjustSliderRelease1000"], [500, 1000, 250]))
    r.append(line_row("import-first", "picture-colour import, the first of a new process beside a second import in "
                      "the same process: photo-like 1600 / noise 1600 / photo-like 3200; target: the first within "
                      "1000 / 1000 / 4000 ms", ["picture_import", "first", "{rounds}"],
                      r"first import of a process: median ([\d.]+) ms .*?a second import ([\d.]+) ms",
                      "1000 / 1000 / 4000 ms", "a second import", float("inf"), own_limits=[1000, 1000, 4000]))
    r.append(ms_row("pdf", "design PDF of a 200 x 300 loom of 60 colours without / with the colour map (60 pages)",
                    "pdf_export", ["Export/0/iterations:3", "Export/1/iterations:3"], [1000, 3000]))
    r.append(ms_row("pdf-list", "design PDF colour list of 461 / 4,000 rows", "pdf_export",
                    ["ColorListTable/461/iterations:5", "ColorListTable/4000/iterations:5"], [300, 1000]))
    r.append(ms_row("pdf-star-chart", "design PDF word chart and colour list of a 13-ring star without / with the "
                    "squares' pictures", "pdf_export",
                    ["StarWordChart/0/iterations:3", "StarWordChart/3/iterations:3"], 2000))
    r.append(line_row("pdf-peer", "design PDF, every section but the colour map, beside reportlab drawing the same "
                      "document straight onto its pages: the bench's 200 x 300 loom / a busy 200 x 300 design (60 "
                      "colours in runs of 1 to 4 beads)", ["pdf_export", "peer", "{rounds}"],
                      r"design PDF, [^:\n]*?: ([\d.]+) ms against reportlab's ([\d.]+) ms", "0.4", "reportlab", 0.4))
    r.append(line_row("pdf-peer-map", "design PDF, every section with the colour map's 60 pages, beside reportlab",
                      ["pdf_export", "peer-map", "{rounds}"],
                      r"design PDF, [^:\n]*?: ([\d.]+) ms against reportlab's ([\d.]+) ms", "0.4", "reportlab", 0.4,
                      slow=True))
    r.append(ms_row("word-chart", "word chart PDF of a 200 x 300 peyote design in three columns / the rows of a "
                    "1000 x 1000 loom", "word_chart",
                    ["PdfWordChartThreeColumns/iterations:3", "LoomRows/iterations:5"], [2000, 200]))
    r.append(ms_row("palette-pdf", "palette PDF of 1,000 / 4,000 colours in 6 columns", "palette_export",
                    ["BM_PalettePdf/1000/iterations:3", "BM_PalettePdf/4000/iterations:3"], 1000))
    r.append(line_row("palette-pdf-first", "palette PDF, the first export of a new process, 1,000 / 4,000 / 8,000 "
                      "colours, beside a lean cairo program drawing the same table in a new process",
                      ["palette_export", "first", "{rounds}"],
                      r"first export of a process: ([\d.]+) ms against cairo's ([\d.]+) ms", "1.2", "cairo", 1.2))
    r.append(save_row())
    r.append(line_row("save-1m-first", "first save of a million-bead design in a new process beside the floor",
                      ["design_files", "first-saves", "{rounds}"],
                      r"median of \d+ processes: first save ([\d.]+) ms, second [\d.]+ ms, raw write ([\d.]+) ms",
                      "2.0", "the floor", 2.0))
    r.append(line_row("open-1m", "open of a million-bead design beside its bytes read into a fresh buffer",
                      ["design_files", "--benchmark_filter=^(OpenDesignFile/1000/real_time|RawReadBytes/0/real_time)$"],
                      r"open: ([\d.]+) ms against ([\d.]+) ms for the raw bytes =", "5.0", "the read", 5.0,
                      repeat=True))
    r.append(line_row("files-memory", "peak memory of the save / the open of a million-bead design above the "
                      "process's start, beside the design's own size",
                      ["design_files", "--benchmark_filter=^RawReadBytes/1/real_time$"],
                      r"peak memory: ([\d.]+) MB above the start against ([\d.]+) MB", "1.10", "the design", 1.10,
                      repeat=True, ours_unit="MB", peer_unit="MB"))
    r.append(ms_row("paint-marked", "view paint, every bead marked, fitted, 1920 x 1080: 500 x 500 / 1000 x 1000 "
                    "loom", "view_paint", ["Paint/side:500/every:1/zoom:0/scroll:0",
                                           "Paint/side:1000/every:1/zoom:0/scroll:0"], 8))
    r.append(counter_row("paint-first", "view paint, every bead marked, fitted, 1000 x 1000 loom, in a new process: "
                         "the first paint after the render / the paint after it / after a bead recoloured as the "
                         "editors do", "view_paint", "Paint/side:1000/every:1/zoom:0/scroll:0",
                         [("first_paint_ms", 16, "first"), ("second_paint_ms", 8, "second"),
                          ("recoloured_paint_ms", 8, "recoloured")], processes=True, why=PAINT_WHY))
    r.append(ms_row("paint-new-pictures", "view paint of each new picture, fitted, every bead marked, five layouts",
                    "view_paint", [f"PaintNewPictures/layout:{i}" for i in range(5)], 8, why=NEW_PICTURES_WHY))
    r.append(ms_row("paint-untold", "view paint after an untold change, about 1 M beads marked, five layouts",
                    "view_paint", [f"PaintUntold/layout:{i}" for i in range(5)], 8))
    r.append(rate_row("render-1000", "design view render of a 1000 x 1000 loom of flat squares", "view_render",
                      ["FlatSquares1000"], 1e6, 10e6, "beads a second"))
    r.append(ms_row("render-500", "design view render of a 500 x 500 loom and a 1920 x 1080 viewport of it at 100 %",
                    "view_render", ["FlatSquares500AndViewport"], 16))
    r.append(ms_row("view-panes", "thumbnail of a 1000 x 1000 loom / display-only colours' refresh of a 500 x 500 "
                    "loom / one magnifier picture / a bead finder's search of 10,000 rows", "view_panes",
                    ["Thumbnail", "DisplayOnlyRefresh", "MagnifierDraw", "FinderSearch"], [150, 150, 2, 20]))
    r.append(ms_row("view-edit", "region fill of a million beads / a 100 x 100 rectangle painted on a rendered "
                    "1000 x 1000 loom with its repaint", "view_edit",
                    ["RegionFill/iterations:3", "RectanglePaint"], [1000, 50]))
    r.append(ms_row("symmetric-paint", "symmetric paint: a 100 x 100 rectangle on a 1000 x 1000 loom with three "
                    "axes / a 2,000-bead stroke on a 16-ray star", "symmetric_paint",
                    ["FlatRectangleAllAxes", "StarStrokeEveryOption"], 20))
    r.append(ms_row("model-passes", "design-wide passes over a million beads: colour recount / colour replacement / "
                    "copy / assignment / hiding every bead / 100,000 zone marks", "design_model",
                    ["UpdateColorCounts", "ReplaceColor", "CopyConstruction", "Assign", "HideAndShowEveryBead",
                     "ColourGroupMarks"], 50))
    r.append(ms_row("model-ops", "peyote / brick of a million beads; undo step record / undo / redo", "design_ops",
                    ["CreatePeyote", "CreateBrick", "AddStep", "Undo", "Redo"], 300))
    r.append(first_of_process_row("model-first", "first undo step of a whole-design recolouring / first peyote of a "
                                  "million beads, each the first of a new process", "design_ops",
                                  ["AddStep", "CreatePeyote"], 300))
    r.append(ms_row("star-ops", "a 16-ray star of 199 rings: turn / reflect / resize to 201", "design_ops",
                    ["RotateStar/199", "ReflectStar/199", "ResizeStar/199"], 1000))
    r.append(ms_row("topology", "layouts with their maps: the wizard's largest star (999 rings) / a 12-gon / a "
                    "honeycomb of 500 rings", "topology",
                    ["StarLayout/iterations:1", "TwelveGonLayout/iterations:1", "HoneycombLayout/iterations:1"],
                    10000))
    r.append(rate_row("star-lookups", "random look-ups on that star", "topology", ["StarLookups"], 1e6, 1e6,
                      "a second"))
    r.append(ms_row("wizard", "wizard's Apply: a peyote of 1000 columns by 1000 rows", "wizard_apply",
                    ["ApplyPeyote1000"], 500))
    r.append(ms_row("design-tools", "design tools: a 100 x 100 loom repeated 16 x 16 times / brightness and "
                    "contrast / HSL of a 1000 x 1000 loom", "design_tools",
                    ["RepeatLoom16x16", "AdjustBrightnessContrast", "AdjustHsl"], [1000, 50, 50]))
    r.append(ms_row("colour-dialogs", "colour replacement's Apply on a rendered 1000 x 1000 loom / marking one "
                    "colour's beads / the poll that finds them marked / a replace-palette try", "colour_dialogs",
                    ["ColorGroupApply/1", "MarkOneColor", "MarkSameSelectionPoll", "ReplacePaletteTry"],
                    [300, 50, 50, 150]))
    r.append(ms_row("previews", "colour picker's 300 x 300 field / design previews of 100 x 100 and 1000 x 1000 "
                    "beads / a 4000 x 3000 JPEG's preview", "control_previews",
                    ["ColorFieldPaint/300", "BM_DesignPreview/100", "BM_DesignPreview/1000", "BM_PicturePreview"],
                    [10, 100, 2000, 400]))
    r.append(ms_row("export-bands", "large picture export, 6000 x 6000 with a legend strip, one band / the status "
                    "bar's design and palette texts of a 1000 x 1000 loom", "export_bands",
                    ["ExportBands/1", "StatusText/1", "StatusText/2"], [3000, 5, 5]))
    r.append(ms_row("picture-sheets", "a 12000 x 9000 BMP cut into 3 x 3 sheets / a colour map of 3 x 200 colours "
                    "/ a palette workbook of 1,000 rows", "picture_export",
                    ["BM_SheetsFromBigPicture/iterations:3", "BM_ColorMapLayoutAndDraw", "BM_PaletteWorkbook"],
                    [3000, 1000, 100]))
    r.append(ms_row("jpeg", "JPEG load of a 4000 x 3000 file / decode in memory / encode in memory / the \".jpg\" "
                    "block written / read", "picture_io",
                    ["BM_LoadFile/jpeg", "BM_DecodeInMemory/jpeg", "BM_EncodeInMemory/jpeg", "BM_WriteJpgBlock",
                     "BM_ReadJpgBlock"], [300, 300, 300, 500, 500]))
    r.append(line_row("jpeg-save", "JPEG save of a 4000 x 3000 picture beside Pillow's save, flush and rename",
                      ["picture_io", "--benchmark_filter=^BM_SaveFile/jpeg$"],
                      r"JPEG save: ([\d.]+) ms against Pillow's save, flush and rename, ([\d.]+) ms", "1.5", "Pillow",
                      1.5, repeat=True))
    r.append(scaled_copy_row())
    r.append(ms_row("collage-refused", "collage of 256 text layers of a 4000-pixel font / of 1,000 layers of a "
                    "4000 x 3000 picture, refused", "picture_io",
                    ["BM_RefuseHeavyCollage/text:1/iterations:1", "BM_RefuseHeavyCollage/text:0/iterations:1"], 1000))
    r.append(ms_row("resample", "area-averaging resample of 4000 x 3000 to 800 x 600", "resample",
                    ["BM_Resample/800/600"], 100))
    r.append(metafile_row())
    r.append(rate_row("crc", "CRC-32 / the trailer check over 256 MB", "foundation_bench", ["BM_Crc32", "BM_Verify"],
                      256 * 2 ** 20, 1e9, "B a second", scale=1e9, prefix="G"))
    r.append(ms_row("setup", "set-up's payload written into a folder / the uninstaller's file step over it",
                    "setup_install_bench", ["BM_InstallPayload", "BM_UninstallFiles"], [2000, 500]))
    return r


# --- running ----------------------------------------------------------------------------------------------------------

def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


class Display:
    """A virtual display of the run's own on the bench cores, started when a row first needs it."""

    def __init__(self, cores):
        self.cores = cores
        self.process = None
        self.name = None

    def get(self):
        if self.process is None:
            read, write = os.pipe()
            self.process = subprocess.Popen(
                ["taskset", "-c", self.cores, "Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0",
                 "1920x1080x24"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            with os.fdopen(read) as f:
                self.name = ":" + f.readline().strip()
        return self.name

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            self.process.wait()


def environment(home, display):
    env = dict(os.environ)
    for sub in (".config", ".local/share", ".cache", "runtime"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    os.chmod(os.path.join(home, "runtime"), 0o700)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"), LC_ALL="C.UTF-8", TZ="UTC", GDK_BACKEND="x11",
               NO_AT_BRIDGE="1", GTK_IM_MODULE="gtk-im-context-simple")
    if display:
        env["DISPLAY"] = display
        env.pop("XAUTHORITY", None)
    return env


RAN = {}


def run_row(row, args, display):
    """Runs the row's command as it asks (once a run for rows that read the same command); the outputs and the
    Google Benchmark runs, and the load before and after."""
    key = (tuple(row.command), row.repeat, row.gbench, tuple(getattr(row, "one_case_a_process", None) or ()))
    if key not in RAN:
        RAN[key] = run_command(row, args, display)
    return RAN[key]


def run_command(row, args, display):
    outputs, runs = [], []
    before = load()
    home = tempfile.mkdtemp(prefix="bench-home-")
    try:
        env = environment(home, display.get() if row.display else None)
        processes = args.rounds if row.repeat else 1
        cases = getattr(row, "one_case_a_process", None)
        also = getattr(row, "also", None)
        if also:
            command = [os.path.join(args.build, "bench", also[0])] + also[1:]
            outputs.append(subprocess.run(command, env=env, cwd=home, stdout=subprocess.PIPE,
                                          stderr=subprocess.STDOUT, text=True, errors="replace").stdout)
        for _ in range(processes):
            for case in cases or [None]:
                command = [c.replace("{rounds}", str(args.rounds)) for c in row.command]
                command[0] = os.path.join(args.build, "bench", command[0])
                if case is not None:
                    command[1] = f"--benchmark_filter=^{re.escape(case)}$"
                out_file = os.path.join(home, "runs.json")
                if row.gbench is not None:
                    if not row.repeat:
                        command += [f"--benchmark_repetitions={args.rounds}", "--benchmark_report_aggregates_only=true"]
                    command += [f"--benchmark_out={out_file}", "--benchmark_out_format=json"]
                result = subprocess.run(["taskset", "-c", args.cores] + command, env=env, cwd=home,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
                outputs.append(result.stdout)
                if args.verbose:
                    sys.stderr.write(result.stdout)
                if row.gbench is not None and os.path.exists(out_file):
                    with open(out_file) as f:
                        runs += json.load(f).get("benchmarks", [])
                    os.remove(out_file)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return outputs, runs, before, load()


def cells(row, args, display):
    outputs, runs, before, after = run_row(row, args, display)
    got = row.figures(outputs, runs)
    command = " ".join(c.replace("{rounds}", str(args.rounds)) for c in row.command)
    load_text = f"{before:.1f}-{after:.1f} on cores {args.cores} of {os.cpu_count()}"
    if got is None:
        tail = " ".join(outputs[-1].strip().splitlines()[-3:]) if outputs else ""
        return [row.name, row.task, "no figure: " + tail[:300], "-", "-", row.target, "not run",
                load_text, f"`{command}`"]
    ours, peer, ratio, met = got
    why = met.reason() if isinstance(met, (LoadOnly, Measured)) else row.why
    met_text = "met" if met else "NOT met" + (": " + why if why else "")
    return [row.name, row.task, ours, peer, ratio, row.target, met_text, load_text, f"`{command}`"]


def cell(text):
    return text.replace("|", "\\|")


def split_cells(line):
    return [c.strip() for c in re.split(r"(?<!\\)\|", line)[1:-1]]


def table_lines(text):
    start = text.index(BEGIN) + len(BEGIN)
    end = text.index(END)
    return start, end, [line for line in text[start:end].splitlines() if line.startswith("| ") and "---" not in line]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--cores", default="6,7")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", default=None)
    parser.add_argument("--slow", action="store_true")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--print", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if args.rounds < 5:
        parser.error("at least 5 rounds: a median of fewer says little on a shared machine")
    all_rows = rows()
    if args.list:
        for row in all_rows:
            print(f"{row.name:22} {'(slow) ' if row.slow else ''}{row.task}")
        return 0
    with open(README, encoding="utf-8") as f:
        text = f.read()
    start, end, old = table_lines(text)
    kept = {split_cells(line)[0]: line for line in old[1:]}
    chosen = [row for row in all_rows
              if (args.only is None or re.search(args.only, row.name)) and (args.slow or not row.slow or args.only)]
    display = Display(args.cores)
    written = {}
    try:
        for row in chosen:
            sys.stderr.write(f"{row.name} ...\n")
            written[row.name] = "| " + " | ".join(cell(c) for c in cells(row, args, display)) + " |"
            sys.stderr.write(written[row.name] + "\n")
            if not args.print:
                # Each row as it is done: a run stopped midway keeps the rows it finished.
                write_table(text, start, end, table_text(all_rows, written, kept))
    finally:
        display.stop()
    table = table_text(all_rows, written, kept)
    if args.print:
        print(table)
        return 0
    write_table(text, start, end, table)
    return 0


def write_table(text, start, end, table):
    with open(README, "w", encoding="utf-8") as f:
        f.write(text[:start] + "\n\n" + table + "\n\n" + text[end:])


def table_text(all_rows, written, kept):
    lines = ["| " + " | ".join(COLUMNS) + " |", "|" + "---|" * len(COLUMNS)]
    for row in all_rows:
        line = written.get(row.name) or kept.get(row.name)
        if line is None:
            line = "| " + " | ".join(cell(c) for c in [
                row.name, row.task, "not run yet", "-", "-", row.target, "-", "-",
                "`" + " ".join(row.command).replace("{rounds}", "5") + "`"]) + " |"
        lines.append(line)
    return "\n".join(lines)


if __name__ == "__main__":
    sys.exit(main())
