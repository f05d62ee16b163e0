// The page's static server over loopback: files that cannot be read or vanish while they
// are served are answered with an error status and the server goes on; aborted downloads
// close their files, so that a low descriptor limit is never reached.
//
//   node tests/web/serve_test.mjs scripts/serve.mjs
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, symlinkSync, chmodSync, readdirSync, rmSync, renameSync, mkdirSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { randomBytes } from 'node:crypto';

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
symlinkSync('/proc/self/mem', join(site, 'broken.txt'));  // opens, then fails to read (EIO)
writeFileSync(join(site, 'secret.txt'), 'hidden\n');
chmodSync(join(site, 'secret.txt'), 0);
execFileSync('mkfifo', [join(site, 'fifo.txt')]);

// The server under a descriptor limit of 128, as a small host might set it.
const server = spawn('sh', ['-c', 'ulimit -n 128 && exec node "$0" "$1" 0', serveScript, site],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((done, fail) => {
  let said = '';
  server.stdout.on('data', (chunk) => {
    said += chunk;
    const found = said.match(/127\.0\.0\.1:(\d+)\//);
    if (found) done(Number(found[1]));
  });
  server.on('exit', (code) => fail(new Error(`the server ended at start (${code})`)));
});
server.removeAllListeners('exit');
let serverEnded = false;
server.on('exit', () => { serverEnded = true; });

// The status and body of one whole request; `abort` ends it after the first chunk.
function get(path, { method = 'GET', abort = false } = {}) {
  return new Promise((done) => {
    const req = request({ host: '127.0.0.1', port, path, method }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => {
        chunks.push(chunk);
        if (abort) req.destroy();
      });
      response.on('end', () => done({ status: response.statusCode, body: Buffer.concat(chunks) }));
      response.on('close', () => done({ status: response.statusCode, body: Buffer.concat(chunks), closed: true }));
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
  ['/missing.js', 404], ['/../etc/passwd', 404], ['/fifo.txt', 404], ['/broken.txt', 500],
  ['/%zz', 400],
];
if (process.getuid?.() !== 0) statuses.push(['/secret.txt', 403]);  // root reads it anyway
for (const [path, status] of statuses) {
  const got = await get(path);
  check(got.status === status, `${path}: ${status} expected, ${got.status} answered`);
}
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
