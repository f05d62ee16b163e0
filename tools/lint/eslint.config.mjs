// The lint of the page's JavaScript (web/) and of the project's Node scripts: the
// recommended rules, with what catches real faults in code like ours made errors too.
// Run by tools/lint/lint.sh from the repository's root (ctest: web.Lint).
import js from '@eslint/js';
import globals from 'globals';

export default [
  {
    // A directive that silences nothing hides the next real finding.
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
  js.configs.recommended,
  {
    rules: {
      'no-undef': 'error',
      // A caught error left unread is a mistake too; `catch {` says it is meant.
      'no-unused-vars': ['error', { caughtErrors: 'all' }],
      'no-implicit-globals': 'error',
      eqeqeq: ['error', 'always'],
      'prefer-const': 'error',
      'no-var': 'error',
    },
  },
  // The page's modules.
  {
    files: ['web/**/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  // The engine's worker and the service worker are classic scripts of their own scopes.
  {
    files: ['web/worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.worker },
  },
  {
    files: ['web/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  // The project's Node scripts: the page's server and the module's and server's tests.
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
];
