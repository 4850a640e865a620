// Song files into the app from the page: the file chooser the app opens (Module.strumoraPickFiles,
// called shortly after a tap) and files dropped anywhere on the page. Each file is copied into the
// page's memory file system and handed to the app as a dropped file (strumora_web_import), which
// checks and stores it as it does on the desktop. window.strumoraImports counts the files handed.
(function() {
  var folder = "/tmp/strumora-import";
  var importFiles = function(files) {
    Array.prototype.forEach.call(files || [], function(file) {
      file.arrayBuffer().then(function(bytes) {
        try {
          FS.mkdirTree(folder);
          // The name is the file's own, without anything that would leave the folder.
          var name = file.name.replace(/[\/\\]/g, "_") || "song.txt";
          var path = folder + "/" + name;
          FS.writeFile(path, new Uint8Array(bytes));
          Module.ccall("strumora_web_import", null, ["string"], [path]);
        } catch (error) {
          console.log("songs: " + file.name + " could not be read: " + error);
        }
        window.strumoraImports = (window.strumoraImports | 0) + 1;
      }, function(error) {
        console.log("songs: " + file.name + " could not be read: " + error);
      });
    });
  };
  Module.strumoraPickFiles = function() {
    var input = document.createElement("input");
    input.type = "file";
    input.multiple = true;
    input.accept = ".cho,.chopro,.chordpro,.crd,.pro,.txt,text/plain";
    input.addEventListener("change", function() { importFiles(input.files); });
    input.click();
  };
  window.addEventListener("dragover", function(event) {
    if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, "Files") >= 0) {
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
    }
  });
  window.addEventListener("drop", function(event) {
    if (!event.dataTransfer || event.dataTransfer.files.length == 0) return;
    event.preventDefault();
    importFiles(event.dataTransfer.files);
  });
})();
