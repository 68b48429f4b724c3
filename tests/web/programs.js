// The programs' registry (samples/programs.ini) for the page tests and the page
// bench: one object a row, {name, folder, caption, ...}, in the registry's order.
// "[NAME]" opens a row, "FIELD = VALUE" fills it, "#" lines are comments.
'use strict';
const fs = require('fs');
const path = require('path');

const REGISTRY = path.join(__dirname, '..', '..', 'samples', 'programs.ini');

function programs(file = process.env.KESTOVA_REGISTRY || REGISTRY) {
  const rows = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const section = line.match(/^\[(.+)\]\s*$/);
    const field = line.match(/^([a-z]+)\s*=\s*(.*?)\s*$/);
    if (section) {
      rows.push({name: section[1]});
    } else if (field && rows.length > 0) {
      rows[rows.length - 1][field[1]] = field[2];
    }
  }
  if (rows.length === 0) throw new Error(`${file}: no program`);
  return rows;
}

module.exports = {programs};
