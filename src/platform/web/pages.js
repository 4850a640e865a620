// Pages the app wrote, shown inside the app's page (hostShowPageOver in web/WebHost.cpp): each is a
// frame laid over the canvas on the box of the shown object it belongs to, placed again after
// every frame the app shows (strumoraBounds), and hidden while that object is not shown. The video
// viewer's page plays its video in such a frame, as the app does on a phone. Tests read the frames
// through window.strumoraPages: {objectId: the frame element}.
Module.strumoraPages = {};
window.strumoraPages = Module.strumoraPages;

Module.strumoraShowPage = function(id, html) {
  Module.strumoraHidePage(id);
  var frame = document.createElement('iframe');
  frame.className = 'strumora-page';
  frame.setAttribute('allow', 'autoplay; encrypted-media; fullscreen; picture-in-picture');
  frame.setAttribute('allowfullscreen', '');
  frame.style.position = 'fixed';
  frame.style.border = '0';
  frame.style.display = 'none';
  frame.srcdoc = html;
  document.body.appendChild(frame);
  Module.strumoraPages[id] = frame;
  Module.strumoraPlacePages();
};

Module.strumoraHidePage = function(id) {
  var frame = Module.strumoraPages[id];
  if (!frame) return;
  frame.remove();
  delete Module.strumoraPages[id];
};

Module.strumoraPlacePages = function() {
  for (var id in Module.strumoraPages) {
    var frame = Module.strumoraPages[id];
    var box = window.strumoraBounds ? window.strumoraBounds(id) : null;
    if (!box || box.width <= 0 || box.height <= 0) {
      frame.style.display = 'none';
      continue;
    }
    frame.style.left = box.x + 'px';
    frame.style.top = box.y + 'px';
    frame.style.width = box.width + 'px';
    frame.style.height = box.height + 'px';
    frame.style.display = 'block';
  }
};
