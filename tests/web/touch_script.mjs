// Plays a game script (the desktop automation's commands) in the page with real touches: each
// object is found where the game draws it (lo_locate), and fingers press, move and lift there.
// The trace lines the page prints are the script's "expect" source.

const kStep = 1000 / 60; // a finger move per frame

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export class TouchPlayer {
  constructor(page, trace) {
    this.page = page;
    this.trace = trace; // the page's trace lines so far, appended to as they come
    this.expectFrom = 0;
  }

  async locate(name) {
    const at = await this.page.evaluate((n) => Module.ccall('lo_locate', 'string', ['string'], [n]), name);
    if (!at) {
      return null;
    }
    const [x, y] = at.split(' ').map(Number);
    return { x, y };
  }

  async mustLocate(name, line) {
    const at = await this.locate(name);
    if (!at) {
      throw new Error(`script line ${line}: no live object ${name}`);
    }
    return at;
  }

  // The script's seconds are the game's; on a busy machine the page's frames come slower than
  // the wall clock, so the wall-clock limit is generous (it only ends a run that went wrong).
  async waitFor(name, seconds, line) {
    const end = Date.now() + Math.max(seconds * 5, 15) * 1000;
    while (Date.now() < end) {
      if (await this.locate(name)) {
        return;
      }
      await sleep(kStep);
    }
    throw new Error(`script line ${line}: ${name} not live after ${seconds} s`);
  }

  async expect(text, line) {
    const end = Date.now() + 30000;
    while (Date.now() < end) {
      const at = this.trace.findIndex((l, i) => i >= this.expectFrom && l.includes(text));
      if (at >= 0) {
        this.expectFrom = at + 1;
        return;
      }
      await sleep(kStep);
    }
    throw new Error(`script line ${line}: expected "${text}" in the trace`);
  }

  async drag(from, to, seconds) {
    const touch = this.page.touchscreen;
    await touch.touchStart(from.x, from.y);
    const steps = Math.max(1, Math.round((seconds * 1000) / kStep));
    for (let i = 1; i <= steps; ++i) {
      const f = i / steps;
      await touch.touchMove(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
      await sleep(kStep);
    }
    await touch.touchEnd();
  }

  async run(lines) {
    for (let i = 0; i < lines.length; ++i) {
      const text = lines[i].trim();
      if (!text || text.startsWith('#')) {
        continue;
      }
      const [verb, ...args] = text.split(/\s+/);
      const line = i + 1;
      if (verb === 'wait') {
        await sleep(Number(args[0]) * 1000);
      } else if (verb === 'frames') {
        await sleep(Number(args[0]) * kStep * 2);
      } else if (verb === 'tap') {
        const at = await this.mustLocate(args[0], line);
        await this.page.touchscreen.tap(at.x, at.y);
      } else if (verb === 'expect') {
        await this.expect(text.slice('expect '.length), line);
      } else if (verb === 'waitfor') {
        await this.waitFor(args[0], Number(args[1]), line);
      } else if (verb === 'drag') {
        const from = await this.mustLocate(args[0], line);
        const to = await this.mustLocate(args[1], line);
        await this.drag(from, to, Number(args[2]));
      } else if (verb === 'press') {
        const at = await this.mustLocate(args[0], line);
        await this.page.touchscreen.touchStart(at.x, at.y);
      } else if (verb === 'pointer') {
        const at = await this.mustLocate(args[0], line);
        await this.page.touchscreen.touchMove(at.x, at.y);
      } else if (verb === 'release') {
        await this.page.touchscreen.touchEnd();
      } else {
        throw new Error(`script line ${line}: ${verb} is not played by touch`);
      }
    }
  }
}
