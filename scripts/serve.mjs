// A static server for the page's folder, on 127.0.0.1 only: each file with its type (the
// browser compiles the module as it arrives only when it is served as application/wasm),
// compressed when the client takes it and the type compresses, and revalidated on every
// load (no-cache with an ETag and Last-Modified) so that a rebuilt site is seen at once
// while a reload of an unchanged one moves headers only.
//
// Brotli at its best level takes seconds on the module, so the build makes it once
// (--precompress writes FOLDER/.encoded/PATH.br); gzip takes milliseconds, so the server
// makes it. A .br older than its file (one edited in place) is not used.
//
// The ETag is a hash of the file's bytes, not of its date, because the build writes every
// file anew: a rebuild that leaves a file as it was must still answer 304 for it. Hash and
// compressed bytes are made once per version of a file (its inode, size and times) and kept.
//
// A file is opened before anything is answered, so that a file removed or rewritten while
// the site is rebuilt, or one that cannot be read, is a 404 or an error status and never
// takes the server down; a client that goes away closes its file at once. What was opened
// must lie in the folder once every symlink is followed, or it is a 404.
//
//   node scripts/serve.mjs FOLDER [PORT]     (PORT 0: any free port; the address is printed)
//   node scripts/serve.mjs --precompress FOLDER
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { constants } from 'node:fs';
import { mkdir, open, readdir, readFile, readlink, realpath, writeFile } from 'node:fs/promises';
import { dirname, extname, join, normalize, relative, resolve, sep } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlibConstants, gzip } from 'node:zlib';

const usage = `Usage: node scripts/serve.mjs FOLDER [PORT]   (PORT 0: any free port; default 8000)
       node scripts/serve.mjs --precompress FOLDER   (writes FOLDER/.encoded/, served as brotli)
`;
const args = process.argv.slice(2);
if (args[0] === '--help' || args[0] === '-h') {
  process.stdout.write(usage, (error) => process.exit(error ? 1 : 0));
} else if (args[0] === '--precompress') {
  if (args.length !== 2 || args[1].startsWith('-')) {
    process.stderr.write(usage);
    process.exit(2);
  }
  precompress(resolve(args[1])).catch((error) => {
    process.stderr.write(`serve: ${error.message}\n`);
    process.exit(1);
  });
} else {
  serve();
}

function serve() {
  const [folder, portText = '8000'] = args;
  if (!folder || folder.startsWith('-') || args.length > 2 || !/^\d+$/.test(portText) || Number(portText) > 65535) {
    process.stderr.write(usage);
    process.exit(2);
  }
  const root = resolve(folder);
  const server = createServer((request, response) => {
    answer(root, request, response).catch((error) => {
      process.stderr.write(`serve: ${request.url}: ${error.message}\n`);
      response.destroy();
    });
  });
  server.on('error', (error) => {
    process.stderr.write(`serve: ${error.message}\n`);
    process.exit(1);
  });
  server.listen(Number(portText), '127.0.0.1', () => {
    process.stdout.write(`Serving ${folder} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)\n`);
  });
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
// What gzip shrinks: text, and the module (its code compresses to a third). A PNG is
// compressed already.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.txt', '.svg', '.json', '.webmanifest']);
// Files up to this size are read whole for their hash and their gzip; larger ones are sent
// as they are, with a validator made of their size and date.
const wholeLimit = 16 << 20;
const gzipped = promisify(gzip);
const brotli = promisify(brotliCompress);

// The status for a file that could not be opened or read.
function statusOf(error) {
  if (['ENOENT', 'ENOTDIR', 'EISDIR', 'ELOOP', 'ENAMETOOLONG'].includes(error.code)) return [404, 'not found'];
  if (error.code === 'EACCES' || error.code === 'EPERM') return [403, 'forbidden'];
  if (error.code === 'EMFILE' || error.code === 'ENFILE') return [503, 'busy'];
  return [500, 'cannot be read'];
}

function refuse(response, status, text) {
  if (response.destroyed) return;
  response.writeHead(status, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' }).end(`${text}\n`);
}

// Where an open file really is: the kernel's name for its descriptor (so that no symlink
// can be swapped in between the check and the open), or, without /proc, its real path.
async function placeOf(handle, file) {
  try {
    return (await readlink(`/proc/self/fd/${handle.fd}`)).replace(/ \(deleted\)$/, '');
  } catch {
    return realpath(file);
  }
}

async function answer(root, request, response) {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    refuse(response, 400, 'bad request');
    return;
  }
  if (path.includes('\0')) {
    refuse(response, 400, 'bad request');
    return;
  }
  // Nothing outside the folder is served, whatever the path says.
  const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
  if (file !== root && !file.startsWith(root + sep)) {
    refuse(response, 404, 'not found');
    return;
  }
  let handle;
  try {
    // Without blocking, so that a FIFO in the folder cannot hold the server.
    handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK);
  } catch (error) {
    refuse(response, ...statusOf(error));
    return;
  }
  let streaming = false;
  try {
    // Nor anything a symlink in it points to outside: the folder is taken as it is now,
    // since a rebuild puts a new one in its place.
    const [place, home] = await Promise.all([placeOf(handle, file), realpath(root).catch(() => null)]);
    const stat = await handle.stat();
    if (!home || !place.startsWith(home + sep) || !stat.isFile()) {
      refuse(response, 404, 'not found');
    } else if (request.method !== 'GET' && request.method !== 'HEAD') {
      refuse(response, 405, 'method not allowed');
    } else {
      let version;
      try {
        const encoded = { file: encodedPath(home, place), home };
        const takes = { br: weightOf(request, 'br') > 0, gzip: weightOf(request, 'gzip') > 0 };
        version = await versionOf(handle, file, stat, encoded, takes);
      } catch (error) {
        refuse(response, ...statusOf(error));
        return;
      }
      streaming = send(handle, file, stat, version, request, response);
    }
  } finally {
    if (!streaming) await handle.close();
  }
}

// A file's validator and compressed bytes, by the version of the file they were made from;
// the oldest are let go past a bound, so that a site rebuilt all day keeps only what is served.
// gzip is made the first time a client takes it (undefined until then, null when it would
// not be smaller).
const versions = new Map();
let keptBytes = 0;
const keptLimit = 64 << 20;

async function versionOf(handle, file, stat, encoded, takes) {
  const key = `${stat.dev}:${stat.ino}:${stat.size}:${stat.mtimeMs}:${stat.ctimeMs}`;
  let version = versions.get(key);
  if (version) {
    versions.delete(key);  // the most recently used last
  } else if (stat.size > wholeLimit) {
    version = { tag: `W/"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}"`, br: null, gzip: null };
  } else {
    const bytes = await readWhole(handle, stat.size);
    const hash = createHash('sha256').update(bytes).digest('base64url').slice(0, 27);
    const compresses = compressible.has(extname(file));
    version = { tag: `"${hash}"`, br: compresses ? await brotliOf(encoded, stat) : null, gzip: compresses ? undefined : null };
    if (compresses && needsGzip(version, takes)) version.gzip = await gzipOf(bytes);
  }
  if (needsGzip(version, takes)) version.gzip = await gzipOf(await readWhole(handle, stat.size));
  keptBytes -= version.cost ?? 0;
  version.cost = key.length + (version.gzip?.length ?? 0) + (version.br?.length ?? 0);
  versions.set(key, version);
  keptBytes += version.cost;
  for (const [oldKey, old] of versions) {
    if (keptBytes <= keptLimit || old === version) break;
    versions.delete(oldKey);
    keptBytes -= old.cost;
  }
  return version;
}

// The file's bytes from its start, whatever was read of it before.
async function readWhole(handle, size) {
  const bytes = Buffer.alloc(size);
  let done = 0;
  while (done < size) {
    const { bytesRead } = await handle.read(bytes, done, size - done, done);
    if (bytesRead === 0) break;  // shorter now: it is being rewritten, and its next version is read anew
    done += bytesRead;
  }
  return bytes.subarray(0, done);
}

// Whether this answer is gzip not made yet: the client takes it, and not the brotli there is.
function needsGzip(version, takes) {
  return version.gzip === undefined && takes.gzip && !(version.br && takes.br);
}

async function gzipOf(bytes) {
  const packed = await gzipped(bytes, { level: 9 });
  return packed.length < bytes.length ? packed : null;  // random bytes do not shrink
}

// The build's brotli of a file, when it is there, in the folder, and no older than the file.
async function brotliOf(encoded, stat) {
  let handle;
  try {
    handle = await open(encoded.file, constants.O_RDONLY | constants.O_NONBLOCK);
    const [place, own] = await Promise.all([placeOf(handle, encoded.file), handle.stat()]);
    if (!place.startsWith(encoded.home + sep) || !own.isFile() || own.mtimeMs < stat.mtimeMs) return null;
    return await handle.readFile();
  } catch {
    return null;  // none, or none that can be read: gzip serves
  } finally {
    await handle?.close();
  }
}

// The weight the request gives an encoding: named, or by `*`; 0 when it is not taken.
function weightOf(request, encoding) {
  let weight = 0;
  for (const part of (request.headers['accept-encoding'] ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';').map((text) => text.trim());
    const q = params.find((param) => param.startsWith('q='));
    const value = q ? Number(q.slice(2)) || 0 : 1;
    if (name === encoding) return value;
    if (name === '*') weight = value;
  }
  return weight;
}

// Whether the client's copy is this version: If-None-Match when sent (compared weakly, as
// a conditional GET does), else If-Modified-Since against the file's date in whole seconds.
function isFresh(request, tag, stat) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) {
    const bare = tag.replace(/^W\//, '');
    return match.split(',').some((t) => t.trim() === '*' || t.trim().replace(/^W\//, '') === bare);
  }
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

// Answers a GET or HEAD with the file; true when a stream now owns the handle.
function send(handle, file, stat, version, request, response) {
  const extension = extname(file);
  // Brotli before gzip when both are taken: it is smaller by a quarter on the module.
  const encoding = ['br', 'gzip'].find((name) => version[name] && weightOf(request, name) > 0);
  // Each encoding is its own representation, with its own tag.
  const tag = encoding ? version.tag.replace(/"$/, `.${encoding}"`) : version.tag;
  const headers = {
    'Content-Type': types[extension] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: tag,
    'Last-Modified': new Date(stat.mtimeMs).toUTCString(),
    'X-Content-Type-Options': 'nosniff',
  };
  if (compressible.has(extension)) headers.Vary = 'Accept-Encoding';
  if (isFresh(request, tag, stat)) {
    response.writeHead(304, headers).end();
    return false;
  }
  if (encoding) headers['Content-Encoding'] = encoding;
  headers['Content-Length'] = encoding ? version[encoding].length : stat.size;
  if (request.method === 'HEAD') {
    response.writeHead(200, headers).end();
    return false;
  }
  if (encoding) {
    response.writeHead(200, headers).end(version[encoding]);
    return false;
  }
  if (response.destroyed) return false;
  stream(handle, headers, response);
  return true;
}

// The file's bytes; the stream owns the handle and closes it at its end, on an error, or
// when the client goes away first. From the start, since the hash may have read it.
function stream(handle, headers, response) {
  const source = handle.createReadStream({ start: 0 });
  response.statusCode = 200;
  for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
  response.on('close', () => source.destroy());
  source.on('error', (error) => {
    if (!response.headersSent) {
      // Nothing was sent yet: the client gets a status that says so.
      for (const name of response.getHeaderNames()) response.removeHeader(name);
      refuse(response, ...statusOf(error));
    } else {
      response.destroy();
    }
  });
  source.pipe(response);
}

// Where the build's brotli of a file is kept: apart from the site's own files, so that
// whatever walks the site (its size, a copy) sees only those.
function encodedPath(home, place) {
  return join(home, '.encoded', `${relative(home, place)}.br`);
}

// Writes the brotli of every compressible file under the folder, at the best level, where
// it is smaller; a few at a time, since zlib does the work on node's threads.
async function precompress(root) {
  const files = [];
  for (const entry of await readdir(root, { recursive: true, withFileTypes: true })) {
    const path = join(entry.parentPath ?? entry.path, entry.name);
    if (entry.isFile() && compressible.has(extname(entry.name)) && !relative(root, path).startsWith(`.encoded${sep}`)) {
      files.push(path);
    }
  }
  const packOne = async (path) => {
    const bytes = await readFile(path);
    const packed = await brotli(bytes, {
      params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 11, [zlibConstants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
    if (packed.length >= bytes.length) return;
    const target = encodedPath(root, path);
    await mkdir(dirname(target), { recursive: true });
    await writeFile(target, packed);
  };
  const queue = files.slice().sort();
  await Promise.all(Array.from({ length: 4 }, async () => {
    while (queue.length > 0) await packOne(queue.shift());
  }));
}
