// A static server for the page's folder, on 127.0.0.1 only: each file with its type (the
// browser compiles the module as it arrives only when it is served as application/wasm),
// revalidated on every load so that a rebuilt site is seen at once.
//
//   node scripts/serve.mjs FOLDER [PORT]     (PORT 0: any free port; the address is printed)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const usage = 'Usage: node scripts/serve.mjs FOLDER [PORT]   (PORT 0: any free port; default 8000)\n';
const args = process.argv.slice(2);
if (args[0] === '--help' || args[0] === '-h') {
  process.stdout.write(usage);
  process.exit(0);
}
const [folder, portText = '8000'] = args;
if (!folder || folder.startsWith('-') || args.length > 2 || !/^\d+$/.test(portText) || Number(portText) > 65535) {
  process.stderr.write(usage);
  process.exit(2);
}
const root = resolve(folder);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
};

const server = createServer((request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    response.writeHead(400).end('bad request\n');
    return;
  }
  // Nothing outside the folder is served, whatever the path says.
  const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
  let stat = null;
  try {
    stat = file === root || file.startsWith(root + sep) ? statSync(file) : null;
  } catch {
    stat = null;
  }
  if (!stat || !stat.isFile() || (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(stat ? 405 : 404, { 'Content-Type': 'text/plain' }).end(stat ? 'method not allowed\n' : 'not found\n');
    return;
  }
  response.writeHead(200, {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Content-Length': stat.size,
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  });
  if (request.method === 'HEAD') response.end();
  else createReadStream(file).pipe(response);
});

server.on('error', (error) => {
  process.stderr.write(`serve: ${error.message}\n`);
  process.exit(1);
});
server.listen(Number(portText), '127.0.0.1', () => {
  process.stdout.write(`Serving ${folder} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)\n`);
});
