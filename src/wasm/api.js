// The session's calls as plain JavaScript functions on the module, strings in and out:
//   const glimra = await createGlimra();
//   glimra.start(dictionaryText, false); glimra.play('', '..y.g'); glimra.candidates();
// The text goes through the module's heap (a dictionary may be larger than its stack).
function glimraCall(name, args) {
  var pointers = [];
  try {
    for (var i = 0; i < args.length; ++i) {
      var bytes = lengthBytesUTF8(args[i]) + 1;
      var p = _malloc(bytes);
      if (!p) return 'Error: out of memory\n';
      pointers.push(p);
      stringToUTF8(args[i], p, bytes);
    }
    return UTF8ToString(Module['_glimra_' + name].apply(null, pointers));
  } finally {
    pointers.forEach(_free);
  }
}

Module['start'] = function (dictionary, hard) {
  var bytes = lengthBytesUTF8(dictionary) + 1;
  var p = _malloc(bytes);
  if (!p) return 'Error: out of memory\n';
  try {
    stringToUTF8(dictionary, p, bytes);
    return UTF8ToString(_glimra_start(p, hard ? 1 : 0));
  } finally {
    _free(p);
  }
};
Module['line'] = function (text) { return glimraCall('line', [String(text)]); };
Module['play'] = function (word, marks) { return glimraCall('play', [String(word || ''), String(marks)]); };
Module['marks'] = function (guess, secret) { return glimraCall('marks', [String(guess), String(secret)]); };
['undo', 'new_game', 'refused', 'recommend', 'candidates'].forEach(function (name) {
  Module[name.replace(/_(.)/g, function (m, c) { return c.toUpperCase(); })] = function () {
    return glimraCall(name, []);
  };
});
Module['state'] = function () { return JSON.parse(glimraCall('state', [])); };
