// serve.js SITE_DIR [PORT]: serves the site on 127.0.0.1 until interrupted, and
// prints its address: compressed, and revalidated with ETags (lib.js).
'use strict';
const {serve} = require('./lib.js');

async function main() {
  const [dir, portText] = process.argv.slice(2);
  const site = await serve(dir, {port: Number(portText || 0)});
  console.log(`run-web: serving ${dir} at ${site.url} (Ctrl+C ends it)`);
  const stop = async () => {
    await site.close();
    process.exit(0);
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((e) => {
  console.error(`run-web: ${e.message}`);
  process.exit(1);
});
