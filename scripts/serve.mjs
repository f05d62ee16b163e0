// A static server for the page's folder, on 127.0.0.1 only: each file with its type (the
// browser compiles the module as it arrives only when it is served as application/wasm),
// revalidated on every load so that a rebuilt site is seen at once.
//
// A file is opened before anything is answered, so that a file removed or rewritten while
// the site is rebuilt, or one that cannot be read, is a 404 or an error status and never
// takes the server down; a client that goes away closes its file at once.
//
//   node scripts/serve.mjs FOLDER [PORT]     (PORT 0: any free port; the address is printed)
import { createServer } from 'node:http';
import { constants } from 'node:fs';
import { open } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const usage = 'Usage: node scripts/serve.mjs FOLDER [PORT]   (PORT 0: any free port; default 8000)\n';
const args = process.argv.slice(2);
if (args[0] === '--help' || args[0] === '-h') {
  process.stdout.write(usage, (error) => process.exit(error ? 1 : 0));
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
};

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

async function answer(root, request, response) {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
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
    const stat = await handle.stat();
    if (!stat.isFile()) {
      refuse(response, 404, 'not found');
    } else if (request.method !== 'GET' && request.method !== 'HEAD') {
      refuse(response, 405, 'method not allowed');
    } else if (request.method === 'HEAD') {
      response.writeHead(200, headersFor(file, stat.size)).end();
    } else if (!response.destroyed) {
      streaming = true;
      stream(handle, file, stat.size, response);
    }
  } finally {
    if (!streaming) await handle.close();
  }
}

function headersFor(file, size) {
  return {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Content-Length': size,
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  };
}

// The file's bytes; the stream owns the handle and closes it at its end, on an error, or
// when the client goes away first.
function stream(handle, file, size, response) {
  const source = handle.createReadStream();
  response.statusCode = 200;
  for (const [name, value] of Object.entries(headersFor(file, size))) response.setHeader(name, value);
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
