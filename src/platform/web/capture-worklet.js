// The microphone's samples off the page's main thread: the audio thread runs this processor on
// every render quantum (128 frames) of the capture's own AudioContext. It gathers the first input
// channel into blocks of BLOCK_FRAMES and posts each to the page with the number of its first frame,
// so the page can tell that no frame went missing. A quantum without an input (before the stream
// is connected, or while it is muted) is silence, not a gap.
'use strict';
const BLOCK_FRAMES = 1024;

class StrumoraCapture extends AudioWorkletProcessor {
  constructor() {
    super();
    this.block = new Float32Array(BLOCK_FRAMES);
    this.filled = 0;
    this.frame = 0;  // the number of the block's first frame
    this.running = true;
    this.port.onmessage = (event) => {
      if (event.data === 'stop') this.running = false;
    };
  }

  process(inputs) {
    const channel = inputs.length > 0 && inputs[0].length > 0 ? inputs[0][0] : null;
    const frames = channel ? channel.length : 128;
    for (let i = 0; i < frames; ++i) {
      this.block[this.filled++] = channel ? channel[i] : 0;
      if (this.filled === BLOCK_FRAMES) {
        this.port.postMessage({ frame: this.frame, samples: this.block }, [this.block.buffer]);
        this.frame += BLOCK_FRAMES;
        this.block = new Float32Array(BLOCK_FRAMES);
        this.filled = 0;
      }
    }
    return this.running;
  }
}

registerProcessor('strumora-capture', StrumoraCapture);
