// A framework's page drawing the same first screen (screen.json, the page's own first draw list)
// with its canvas renderer: shapes as Graphics, words as Text, loaded through its own loader.
'use strict';

window.reference = {frames: 0, firstFrameMs: 0};

class FirstScreen extends Phaser.Scene {
  preload() {
    this.load.json('screen', 'screen.json');
  }

  create() {
    const screen = this.cache.json.get('screen');
    // Drawn at the device's pixels, as the page draws: the camera zooms CSS pixels onto them.
    this.cameras.main.setBackgroundColor(screen.clear).setOrigin(0, 0).setZoom(window.devicePixelRatio || 1);
    for (const c of screen.commands) {
      if (c.text !== undefined) {
        const text = this.add.text(c.x, c.y, c.text, {fontFamily: '"Letterloft Text", sans-serif', fontStyle: c.emoji ? '' : 'bold',
                                                      fontSize: `${c.size}px`, color: c.colour,
                                                      resolution: window.devicePixelRatio || 1});
        text.setOrigin(c.align === 'left' ? 0 : c.align === 'right' ? 1 : 0.5, 0.5);
        if (c.align !== 'center') text.x += (c.align === 'left' ? -c.w : c.w) / 2;
        text.setRotation(c.rotation);
        continue;
      }
      const g = this.add.graphics({x: c.x, y: c.y});
      g.setRotation(c.rotation);
      g.fillStyle(c.rgb, c.alpha);
      if (c.circle) g.fillEllipse(0, 0, c.w, c.h);
      else g.fillRoundedRect(-c.w / 2, -c.h / 2, c.w, c.h, Math.min(c.radius, c.w / 2, c.h / 2));
      if (c.outline) {
        g.lineStyle(c.outline, c.outlineRgb, c.outlineAlpha);
        if (c.circle) g.strokeEllipse(0, 0, c.w, c.h);
        else g.strokeRoundedRect(-c.w / 2, -c.h / 2, c.w, c.h, Math.min(c.radius, c.w / 2, c.h / 2));
      }
    }
    this.game.events.once('postrender', () => {
      window.reference.frames = 1;
      window.reference.firstFrameMs = performance.now();
    });
  }
}

// The face first, as the page waits for it, so the words are drawn in it.
document.fonts.load('bold 16px "Letterloft Text"').catch(() => []).then(() => new Phaser.Game({
  type: Phaser.CANVAS,
  scale: {mode: Phaser.Scale.NONE, width: innerWidth * (window.devicePixelRatio || 1), height: innerHeight * (window.devicePixelRatio || 1),
          zoom: 1 / (window.devicePixelRatio || 1)},
  backgroundColor: '#000000',
  banner: false,
  audio: {noAudio: true},
  scene: FirstScreen,
}));
