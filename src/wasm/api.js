// The session's calls as plain JavaScript functions on the module, strings in and out:
//   const glimra = await createGlimra();
//   glimra.start(dictionaryText, false); glimra.play('', '..y.g'); glimra.candidates();
// The text goes through the module's heap (a dictionary may be larger than its stack).
function glimraCall(name, args) {
  var pointers = [];
  try {
    for (var i = 0; i < args.length; ++i) {
      if (typeof args[i] === 'number') {
        pointers.push(args[i]);
        continue;
      }
      var bytes = lengthBytesUTF8(args[i]) + 1;
      var p = _malloc(bytes);
      if (!p) return 'Error: out of memory\n';
      pointers.push(p);
      stringToUTF8(args[i], p, bytes);
    }
    return UTF8ToString(Module['_glimra_' + name].apply(null, pointers));
  } finally {
    for (var k = 0; k < pointers.length; ++k) if (typeof args[k] !== 'number') _free(pointers[k]);
  }
}

// `options`: { book: the opening book's text, refused: [words never to recommend],
// tiers: [texts of rarer word lists, for when no word of the dictionary fits],
// language: the text of a language file, whose rules fold the words (none: case only) }.
Module['start'] = function (dictionary, hard, options) {
  options = options || {};
  var refused = (options.refused || []).join(' ');
  var tiers = (options.tiers || []).map(function (t) { return String(t) + '\n--\n'; }).join('');
  return glimraCall('start', [String(dictionary), hard ? 1 : 0, String(options.book || ''), refused, tiers,
    String(options.language || '')]);
};
// The opening book of a dictionary, its mode and its language file, as `start` reads them:
// bookKey gives the text a page keeps a book under, makeBook the book's text (it takes long:
// call it in a module of its own, in a worker apart from the game's), takeBook hands a book
// to the session for its next game. Each answers an `Error:` line when it cannot.
Module['bookKey'] = function (dictionary, hard, language) {
  return glimraCall('book_key', [String(dictionary), hard ? 1 : 0, String(language || '')]);
};
Module['makeBook'] = function (dictionary, hard, language) {
  return glimraCall('make_book', [String(dictionary), hard ? 1 : 0, String(language || '')]);
};
Module['takeBook'] = function (book) { return glimraCall('take_book', [String(book)]); };
Module['line'] = function (text) { return glimraCall('line', [String(text)]); };
Module['play'] = function (word, marks) { return glimraCall('play', [String(word || ''), String(marks)]); };
Module['takeBack'] = function (word) { return glimraCall('take_back', [String(word)]); };
// The last answer of start, line, play, undo, newGame, refused or takeBack as an object:
// what happened, the game as it stands, the notes and the error by kind (docs/wasm.md).
Module['answer'] = function () { return JSON.parse(glimraCall('answer_json', [])); };
// One of those calls made, its answer as the object alone: answerOf('play', '', '..y.g').
Module['answerOf'] = function (call) {
  Module[call].apply(null, Array.prototype.slice.call(arguments, 1));
  return Module['answer']();
};
Module['marks'] = function (guess, secret) { return glimraCall('marks', [String(guess), String(secret)]); };
['undo', 'new_game', 'refused', 'recommend', 'candidates', 'think'].forEach(function (name) {
  Module[name.replace(/_(.)/g, function (m, c) { return c.toUpperCase(); })] = function () {
    return glimraCall(name, []);
  };
});
// Before a game (and out of memory) these two answer an `Error:` line instead of JSON.
Module['state'] = function () { return parseOrError(glimraCall('state', [])); };
Module['review'] = function () { return parseOrError(glimraCall('review', [])); };
Module['chances'] = function () { return parseOrError(glimraCall('chances', [])); };
// The best guesses now with their figures (docs/wasm.md); long at an opening over many words.
Module['alternatives'] = function () { return parseOrError(glimraCall('alternatives', [])); };
function parseOrError(text) { return text.lastIndexOf('Error:', 0) === 0 ? { error: text } : JSON.parse(text); }
