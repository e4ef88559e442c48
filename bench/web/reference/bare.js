// The floor the page is measured against: the same first screen (screen.json, the page's own first
// draw list) drawn with the canvas alone, no module and no framework.
'use strict';

window.reference = {frames: 0, firstFrameMs: 0};

async function start() {
  const [screen] = await Promise.all([fetch('screen.json').then((r) => r.json()),
                                      document.fonts.load('bold 16px "Letterloft Text"').catch(() => [])]);
  const canvas = document.getElementById('c');
  const dpr = window.devicePixelRatio || 1;
  canvas.width = Math.round(innerWidth * dpr);
  canvas.height = Math.round(innerHeight * dpr);
  const g = canvas.getContext('2d', {alpha: false});
  requestAnimationFrame(() => {
    g.setTransform(dpr, 0, 0, dpr, 0, 0);
    g.fillStyle = screen.clear;
    g.fillRect(0, 0, innerWidth, innerHeight);
    for (const c of screen.commands) {
      g.setTransform(dpr, 0, 0, dpr, c.x * dpr, c.y * dpr);
      if (c.rotation) g.rotate(c.rotation);
      g.fillStyle = c.colour;
      if (c.text !== undefined) {
        g.font = `${c.emoji ? '' : 'bold '}${c.size}px "Letterloft Text", sans-serif`;
        g.textAlign = c.align;
        g.textBaseline = 'middle';
        g.fillText(c.text, c.align === 'left' ? -c.w / 2 : c.align === 'right' ? c.w / 2 : 0, 0);
        continue;
      }
      g.beginPath();
      if (c.circle) g.ellipse(0, 0, c.w / 2, c.h / 2, 0, 0, 2 * Math.PI);
      else g.roundRect(-c.w / 2, -c.h / 2, c.w, c.h, c.radius);
      g.fill();
      if (c.outline) {
        g.lineWidth = c.outline;
        g.strokeStyle = c.outlineColour;
        g.stroke();
      }
    }
    window.reference.frames = 1;
    window.reference.firstFrameMs = performance.now();
  });
}
start();
