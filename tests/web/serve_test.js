// serve_test.js: the site's server (lib.js serve): each file brotli or gzip as the
// browser asks, its bytes the file's own once decoded; revalidation by ETag, so a
// second visit moves headers alone; a refused path is a 404, and nothing outside the
// site is served.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve} = require('./lib.js');

// A raw GET, so the answer's bytes are seen as they came over the wire.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestova-serve-'));
  const text = Buffer.from('kestova '.repeat(2000));
  fs.writeFileSync(path.join(dir, 'page.js'), text);
  fs.writeFileSync(path.join(dir, 'face.ttf'), text);
  const site = await serve(dir, {refuse: ['face.ttf']});
  try {
    const cases = [
      {accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync},
      {accept: 'gzip', encoding: 'gzip', decode: zlib.gunzipSync},
      {accept: '', encoding: undefined, decode: (b) => b},
    ];
    const tags = new Set();
    for (const c of cases) {
      const first = await get(`${site.url}page.js`, {'Accept-Encoding': c.accept});
      assert.equal(first.status, 200);
      assert.equal(first.headers['content-encoding'], c.encoding, `asked for "${c.accept}"`);
      assert.equal(first.headers['cache-control'], 'no-cache');
      assert.ok(c.decode(first.body).equals(text), `the ${c.encoding || 'plain'} body is the file`);
      if (c.encoding) assert.ok(first.body.length < text.length / 10, 'compressed');
      const again = await get(`${site.url}page.js`, {'Accept-Encoding': c.accept, 'If-None-Match': first.headers.etag});
      assert.equal(again.status, 304, 'a second visit revalidates');
      assert.equal(again.body.length, 0);
      tags.add(first.headers.etag);
    }
    assert.equal(tags.size, 3, 'each encoding has an ETag of its own');
    // A changed file is sent anew under the old ETag.
    const before = await get(`${site.url}page.js`, {'Accept-Encoding': 'br'});
    fs.writeFileSync(path.join(dir, 'page.js'), Buffer.concat([text, Buffer.from('!')]));
    const changed = await get(`${site.url}page.js`, {'Accept-Encoding': 'br', 'If-None-Match': before.headers.etag});
    assert.equal(changed.status, 200, 'a rebuilt file is never stale');
    assert.equal((await get(`${site.url}face.ttf`)).status, 404, 'a refused path');
    assert.equal((await get(`${site.url}nothing.js`)).status, 404);
    assert.equal((await get(`${site.url}..%2F..%2Fetc%2Fpasswd`)).status, 403, 'nothing outside the site');
  } finally {
    await site.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
  console.log('serve_test: compressed as asked, revalidated by ETag, refusing what it must');
}

main().catch((e) => {
  console.error(`serve_test: ${e.stack || e.message}`);
  process.exit(1);
});
