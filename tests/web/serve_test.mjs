// The page's static server over loopback: files that cannot be read or vanish while they
// are served are answered with an error status and the server goes on; aborted downloads
// close their files, so that a low descriptor limit is never reached; nothing outside the
// folder is served, by any path or symlink; compressed answers decode to the file, and
// validators give 304 for the version the client has, even across a rebuild.
//
//   node tests/web/serve_test.mjs scripts/serve.mjs
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, symlinkSync, chmodSync, readdirSync, rmSync, renameSync, mkdirSync, utimesSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { randomBytes } from 'node:crypto';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const serveScript = process.argv[2];
let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures += 1;
    process.stderr.write(`FAIL: ${what}\n`);
  }
}

const top = mkdtempSync(join(tmpdir(), 'glimra-serve-'));
const site = join(top, 'site');
mkdirSync(site);
const big = randomBytes(4 << 20);
writeFileSync(join(site, 'glimra.wasm'), big);
writeFileSync(join(site, 'index.html'), '<p>page</p>\n');
writeFileSync(join(site, 'secret.txt'), 'hidden\n');
chmodSync(join(site, 'secret.txt'), 0);
execFileSync('mkfifo', [join(site, 'fifo.txt')]);
// Text and a module that compress, and what lies outside the folder, with the symlinks in
// it that point there (relative, absolute, through a folder) and one that stays inside.
const text = Buffer.from('const rows = [];\n'.repeat(2000));
const module = Buffer.concat(Array.from({ length: 400 }, (_, k) => Buffer.from([0, 97, 115, 109, k & 0xff, 1, 2, 3])));
writeFileSync(join(site, 'app.js'), text);
writeFileSync(join(site, 'small.wasm'), module);
writeFileSync(join(site, 'edited.js'), 'const kept = 1;\n'.repeat(500));
writeFileSync(join(top, 'outside.txt'), 'outside\n');
mkdirSync(join(top, 'elsewhere'));
writeFileSync(join(top, 'elsewhere', 'inner.txt'), 'outside\n');
symlinkSync('../outside.txt', join(site, 'out.txt'));
symlinkSync(join(top, 'outside.txt'), join(site, 'absolute.txt'));
symlinkSync('../elsewhere', join(site, 'folder'));
symlinkSync('/etc/passwd', join(site, 'passwd.txt'));
symlinkSync('index.html', join(site, 'alias.html'));
execFileSync('node', [serveScript, '--precompress', site]);
// A file edited in place after its brotli was made: that brotli is stale.
writeFileSync(join(site, 'edited.js'), 'const changed = 2;\n'.repeat(500));
utimesSync(join(site, 'edited.js'), new Date(), new Date(Date.now() + 5000));

// A server of `folder` on a free port, and the port.
async function start(command, folder) {
  const started = spawn('sh', ['-c', command, serveScript, folder], { stdio: ['ignore', 'pipe', 'inherit'] });
  const at = await new Promise((done, fail) => {
    let said = '';
    started.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/127\.0\.0\.1:(\d+)\//);
      if (found) done(Number(found[1]));
    });
    started.on('exit', (code) => fail(new Error(`the server ended at start (${code})`)));
  });
  started.removeAllListeners('exit');
  return [started, at];
}
// The server under a descriptor limit of 128, as a small host might set it.
const [server, port] = await start('ulimit -n 128 && exec node "$0" "$1" 0', site);
let serverEnded = false;
server.on('exit', () => { serverEnded = true; });
process.on('exit', () => server.kill());  // also when a check throws

// The status, headers and body of one whole request; `abort` ends it after the first chunk.
function get(path, { method = 'GET', abort = false, headers = {}, at = port } = {}) {
  return new Promise((done) => {
    const sent = Object.fromEntries(Object.entries(headers).filter(([, value]) => value !== undefined));
    const req = request({ host: '127.0.0.1', port: at, path, method, headers: sent }, (response) => {
      const chunks = [];
      const answer = (more) => ({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks), ...more });
      response.on('data', (chunk) => {
        chunks.push(chunk);
        if (abort) req.destroy();
      });
      response.on('end', () => done(answer({})));
      response.on('close', () => done(answer({ closed: true })));
    });
    req.on('error', (error) => done({ status: 0, error }));
    req.end();
  });
}

const openFiles = () => {
  try {
    return readdirSync(`/proc/${server.pid}/fd`).length;
  } catch {
    return Infinity;  // the server is gone
  }
};
const settle = async (test) => {
  for (let k = 0; k < 100 && !test(); k += 1) await new Promise((r) => setTimeout(r, 50));
  return test();
};

// Files that are there, and the statuses of those that cannot be served.
const page = await get('/');
check(page.status === 200 && page.body.toString() === '<p>page</p>\n', `index.html: ${page.status}`);
const whole = await get('/glimra.wasm');
check(whole.status === 200 && whole.body.equals(big), `glimra.wasm whole: ${whole.status} ${whole.body?.length}`);
const statuses = [
  ['/missing.js', 404], ['/fifo.txt', 404], ['/%zz', 400], ['/index.html%00.txt', 400], ['/alias.html', 200],
];
if (process.getuid?.() !== 0) statuses.push(['/secret.txt', 403]);  // root reads it anyway
for (const [path, status] of statuses) {
  const got = await get(path);
  check(got.status === status, `${path}: ${status} expected, ${got.status} answered`);
}
// A file that opens and then fails to read (EIO): /proc/self/mem, from a server of /proc/self.
const [procServer, procPort] = await start('exec node "$0" "$1" 0', '/proc/self');
const unreadable = await get('/mem', { at: procPort });
check(unreadable.status === 500, `/proc/self/mem: 500 expected, ${unreadable.status} answered`);
procServer.kill();

// Nothing outside the folder, however the path or a symlink in the folder names it.
for (const path of ['/../outside.txt', '/%2e%2e/outside.txt', '/..%2foutside.txt', '/%2e%2e%2foutside.txt',
  '/..%5c..%2foutside.txt', `/%2f${top.slice(1)}/outside.txt`, `/${encodeURIComponent(join(top, 'outside.txt'))}`,
  '/../../../../../../etc/passwd', '/out.txt', '/absolute.txt', '/folder/inner.txt', '/passwd.txt']) {
  const got = await get(path);
  check(got.status === 404 && !got.body.toString().includes('outside') && !got.body.toString().includes('root:'),
        `${path}: 404 expected, ${got.status} answered`);
}

// Compressed answers: brotli from the build when taken, else gzip, else the bytes as they
// are; each decodes to the file, says it varies by Accept-Encoding, and has its own ETag.
const decoders = { br: brotliDecompressSync, gzip: gunzipSync };
const decode = (encoding, bytes) => {
  try {
    return encoding ? decoders[encoding](bytes) : bytes;
  } catch {
    return null;  // not what it says it is
  }
};
const edited = Buffer.from('const changed = 2;\n'.repeat(500));
const tags = new Set();
for (const [path, accepted, encoding, bytes] of [
  ['/app.js', 'gzip, deflate, br', 'br', text], ['/app.js', 'gzip', 'gzip', text], ['/app.js', undefined, undefined, text],
  ['/app.js', 'br;q=0, gzip;q=0', undefined, text], ['/app.js', '*', 'br', text], ['/app.js', 'br;q=0, *', 'gzip', text],
  ['/small.wasm', 'gzip, br', 'br', module], ['/small.wasm', 'gzip', 'gzip', module],
  ['/edited.js', 'gzip, br', 'gzip', edited],  // its brotli is stale
  ['/glimra.wasm', 'gzip, br', undefined, big],  // random bytes do not shrink
]) {
  const got = await get(path, { headers: accepted ? { 'Accept-Encoding': accepted } : {} });
  const what = `${path} for ${accepted}`;
  check(got.status === 200 && got.headers['content-encoding'] === encoding, `${what}: ${got.status} ${got.headers['content-encoding']}`);
  check(got.status === 200 && decode(encoding, got.body)?.equals(bytes), `${what}: not the file once decoded`);
  check(got.headers.vary === 'Accept-Encoding', `${what}: Vary ${got.headers.vary}`);
  if (path === '/app.js') tags.add(got.headers.etag);
}
check(tags.size === 3 && !tags.has(undefined), `one ETag an encoding of app.js: ${[...tags]}`);

// Validators: the client's version is a 304 (without a body), any other the file.
const gz = { 'Accept-Encoding': 'gzip' };
const first = await get('/app.js', { headers: gz });
for (const [headers, status] of [
  [{ 'If-None-Match': first.headers.etag }, 304], [{ 'If-None-Match': `"other", ${first.headers.etag}` }, 304],
  [{ 'If-None-Match': `W/${first.headers.etag}` }, 304], [{ 'If-None-Match': '*' }, 304],
  [{ 'If-None-Match': '"other"' }, 200], [{ 'If-Modified-Since': first.headers['last-modified'] }, 304],
  [{ 'If-Modified-Since': 'Thu, 01 Jan 1998 00:00:00 GMT' }, 200],
  [{ 'If-None-Match': '"other"', 'If-Modified-Since': first.headers['last-modified'] }, 200],
]) {
  const got = await get('/app.js', { headers: { ...gz, ...headers } });
  check(got.status === status && (status === 200 || (got.body.length === 0 && got.headers.etag === first.headers.etag)),
        `${JSON.stringify(headers)}: ${status} expected, ${got.status} answered`);
}
// Rewritten with the same bytes, as a rebuild does, it is still the client's version;
// with others, the new bytes are sent at once.
writeFileSync(join(site, 'app.js.next'), text);
renameSync(join(site, 'app.js.next'), join(site, 'app.js'));
check((await get('/app.js', { headers: { ...gz, 'If-None-Match': first.headers.etag } })).status === 304,
      'the same bytes written anew: 304 expected');
writeFileSync(join(site, 'app.js'), 'const rows = [1];\n'.repeat(2000));
const changed = await get('/app.js', { headers: { ...gz, 'If-None-Match': first.headers.etag } });
check(changed.status === 200 && decode('gzip', changed.body)?.toString() === 'const rows = [1];\n'.repeat(2000),
      `changed bytes: ${changed.status}`);
const head = await get('/app.js', { method: 'HEAD', headers: gz });
check(head.status === 200 && head.body.length === 0 && Number(head.headers['content-length']) === changed.body.length,
      `HEAD: ${head.status} ${head.headers['content-length']}`);

const posted = await get('/index.html', { method: 'POST' });
check(posted.status === 405, `POST: ${posted.status}`);
check(!serverEnded && (await get('/')).status === 200, 'the server answers after the errors');

// 300 downloads given up after their first chunk, fifty at a time.
const before = openFiles();
for (let round = 0; round < 6; round += 1) {
  await Promise.all(Array.from({ length: 50 }, () => get('/glimra.wasm', { abort: true })));
}
check(await settle(() => openFiles() <= before + 2), `descriptors after 300 aborts: ${openFiles()}, ${before} before`);
check(!serverEnded && (await get('/glimra.wasm')).body?.equals(big), 'a whole download after the aborts');

// The site rebuilt again and again while it is served, as the build script does it: each
// answer is the file or a 404, and the server is still up at the end.
const rebuilds = (async () => {
  for (let k = 0; k < 40; k += 1) {
    const next = join(top, 'site.next');
    rmSync(next, { recursive: true, force: true });
    mkdirSync(next);
    writeFileSync(join(next, 'glimra.wasm'), big);
    writeFileSync(join(next, 'index.html'), '<p>page</p>\n');
    rmSync(site, { recursive: true, force: true });
    renameSync(next, site);
    await new Promise((r) => setImmediate(r));
  }
})();
const during = [];
let building = true;
rebuilds.then(() => { building = false; });
while (building) during.push(...(await Promise.all([get('/glimra.wasm'), get('/index.html'), get('/glimra.wasm', { abort: true })])));
for (const got of during) {
  check(got.status === 200 || got.status === 404, `during a rebuild: ${got.status} ${got.error?.message ?? ''}`);
}
check(!serverEnded && (await get('/index.html')).status === 200, 'the server answers after the rebuilds');

server.kill();
rmSync(top, { recursive: true, force: true });
if (failures > 0) {
  process.stderr.write(`${failures} checks failed\n`);
  process.exit(1);
}
process.stdout.write(`serve: every check passed (${during.length} requests during the rebuilds)\n`);
