// The page's side of the microphone capture (web/Capture.cpp calls these through
// Module.strumoraCapture). open() creates an AudioContext of the capture's own, asks for the
// microphone with the processing a call needs switched off (echo cancellation, noise suppression,
// automatic gain: each of them bends a steady tone), and connects it to the worklet processor of
// strumora-capture.js, whose blocks are queued here until the app takes them on its next frame.
// Answers of open() and status(): 0 capturing (or still asking), 1 refused by the user, 2 no
// microphone, 3 disconnected, 4 failed otherwise, 10 not a secure page, 11 no Web Audio,
// 12 no AudioWorklet.
//
// For tests, window.strumoraCapture shows the capture: {state ("closed", "asking", "capturing", or
// why the last one ended: "refused", "failed"), rate, frames (taken in by the page since the open), gaps (breaks in what
// the page kept: a block that did not follow on from the one before, or one dropped because the
// app took none for long), settings (the microphone track's getSettings()), opens}.
Module.strumoraCapture = (function() {
  var WORKLET = 'strumora-capture.js';
  var CONSTRAINTS = {
    audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false, channelCount: 1 },
  };
  // At most this many seconds wait for the app (a hidden page draws no frames); older ones go.
  var MAX_QUEUED_SECONDS = 10;
  var GESTURES = ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'keydown', 'click'];
  var shown = { state: 'closed', rate: 0, frames: 0, gaps: 0, settings: null, opens: 0 };
  window.strumoraCapture = shown;
  var session = null;

  // A context created without a recent gesture starts suspended: the next one resumes it.
  function resumeOnGesture(s) {
    var resume = function() {
      if (session !== s || s.context.state === 'running') {
        GESTURES.forEach(function(name) { document.removeEventListener(name, resume, true); });
        return;
      }
      s.context.resume();
    };
    GESTURES.forEach(function(name) { document.addEventListener(name, resume, true); });
    s.context.resume().catch(function() {});
  }

  function receive(s, data) {
    if (session !== s) return;
    if (data.frame !== s.next) shown.gaps++;
    s.next = data.frame + data.samples.length;
    s.blocks.push(data.samples);
    s.queued += data.samples.length;
    shown.frames += data.samples.length;
    var limit = MAX_QUEUED_SECONDS * s.context.sampleRate;
    while (s.queued - s.offset > limit && s.blocks.length > 1) {
      s.queued -= s.blocks.shift().length;
      s.offset = 0;
      shown.gaps++;
    }
  }

  function fail(s, status, error) {
    s.status = status;
    shown.state = status === 1 ? 'refused' : 'failed';
    console.log('Microphone: ' + (error && error.name ? error.name + ': ' + error.message : error));
    stop(s);
  }

  function stop(s) {
    if (s.node) {
      s.node.port.postMessage('stop');
      s.node.port.onmessage = null;
      s.node.disconnect();
    }
    if (s.source) s.source.disconnect();
    if (s.stream) s.stream.getTracks().forEach(function(track) { track.stop(); });
    if (s.context.state !== 'closed') s.context.close().catch(function() {});
  }

  function open() {
    if (session) return session.status;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) return 10;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 11;
    var context;
    try {
      context = new Context();
    } catch (e) {
      console.log('Microphone: no AudioContext: ' + e);
      return 11;
    }
    if (!context.audioWorklet || typeof AudioWorkletNode === 'undefined') {
      context.close().catch(function() {});
      return 12;
    }
    var s = { context: context, status: 0, blocks: [], queued: 0, offset: 0, next: 0, stream: null, source: null, node: null };
    session = s;
    shown.state = 'asking';
    shown.rate = context.sampleRate;
    shown.frames = 0;
    shown.gaps = 0;
    shown.settings = null;
    shown.opens++;
    resumeOnGesture(s);
    var asked = navigator.mediaDevices.getUserMedia(CONSTRAINTS).then(function(stream) {
      s.stream = stream;
      return stream;
    });
    Promise.all([asked, context.audioWorklet.addModule(WORKLET)]).then(function(got) {
      if (session !== s) {
        stop(s);
        return;
      }
      var stream = got[0];
      var track = stream.getAudioTracks()[0];
      if (!track) {
        fail(s, 2, 'the stream has no audio track');
        return;
      }
      track.addEventListener('ended', function() {
        if (session === s && s.status === 0) fail(s, 3, 'the microphone track ended');
      });
      s.source = context.createMediaStreamSource(stream);
      s.node = new AudioWorkletNode(context, 'strumora-capture', {
        numberOfInputs: 1,
        numberOfOutputs: 1,
        outputChannelCount: [1],
        channelCount: 1,
        channelCountMode: 'explicit',
        channelInterpretation: 'speakers',
      });
      s.node.port.onmessage = function(event) { receive(s, event.data); };
      s.source.connect(s.node);
      // Its output is silence; connected, the processor is pulled by every browser.
      s.node.connect(context.destination);
      shown.settings = track.getSettings ? track.getSettings() : null;
      shown.state = 'capturing';
    }).catch(function(error) {
      if (session !== s) {
        stop(s);
        return;
      }
      var name = error && error.name;
      fail(s, name === 'NotAllowedError' || name === 'SecurityError' ? 1
          : name === 'NotFoundError' || name === 'OverconstrainedError' ? 2 : 4, error);
    });
    return 0;
  }

  function close() {
    var s = session;
    if (!s) return;
    session = null;
    // A refusal or failure stays shown: it is why the capture ended.
    if (s.status === 0) shown.state = 'closed';
    stop(s);
  }

  // Copies up to count queued samples into the app's memory at address and returns how many.
  function take(address, count) {
    var s = session;
    if (!s) return 0;
    var at = address >> 2;
    var copied = 0;
    while (copied < count && s.blocks.length > 0) {
      var block = s.blocks[0];
      var n = Math.min(count - copied, block.length - s.offset);
      HEAPF32.set(block.subarray(s.offset, s.offset + n), at + copied);
      copied += n;
      s.offset += n;
      if (s.offset === block.length) {
        s.blocks.shift();
        s.queued -= block.length;
        s.offset = 0;
      }
    }
    return copied;
  }

  return {
    open: open,
    close: close,
    take: take,
    rate: function() { return session ? session.context.sampleRate : 0; },
    status: function() { return session ? session.status : 0; },
    queued: function() { return session ? session.queued - session.offset : 0; },
  };
})();
