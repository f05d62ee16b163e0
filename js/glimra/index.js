// glimra for strategy authors in JavaScript: the harness's clues, the protocol's serving
// loop and a game to play without the harness. Node's standard library only; require it
// by its path from the tree (require('../../js/glimra')) with no install step.
'use strict';
module.exports = {
  ...require('./lib/clues'),
  ...require('./lib/protocol'),
  ...require('./lib/game'),
};
