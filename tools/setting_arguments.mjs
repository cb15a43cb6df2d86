// SPDX-License-Identifier: GPL-3.0-or-later
// The exporter's arguments for a setting as a link's fragment names it
// (f=1&alpha=60&n=-1&harm=0&view=spectrum&form=cos-sin&scheme=0), made from the fields of a
// setting that the program states itself: kalderino-describe writes them into
// generated/interface.js of the build the exporter comes from. A key left out keeps its start
// value; an unknown one is refused.
//   node tools/setting_arguments.mjs EXPORTER FRAGMENT   prints the arguments, one a line
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// The fields, from the description beside the exporter's build: build/bin/kalderino-export and
// build/generated/interface.js.
export async function settingFields(exporter) {
  const description = path.join(path.dirname(exporter), '..', 'generated', 'interface.js');
  return (await import(pathToFileURL(description).href)).SETTING_FIELDS;
}

// The options of the fields named in `keys` (every field if none are named), in the order of the
// fields: a switch given for 1, a field that belongs to one view only with that view.
export function settingArguments(fields, fragment, keys = null) {
  const given = new Map(fragment.split('&').filter((part) => part !== '').map((part) => part.split('=')));
  for (const key of given.keys()) {
    if (!fields.some((f) => f.key === key)) throw new Error(`unknown key ${key} in ${fragment}`);
  }
  const value = (key) => given.get(key) ?? fields.find((f) => f.key === key).start;
  const out = [];
  for (const f of fields) {
    if (keys && !keys.includes(f.key)) continue;
    if (f.only_with && value(f.only_with.key) !== f.only_with.value) continue;
    if (f.switch) {
      if (value(f.key) === '1') out.push(f.option);
    } else {
      out.push(f.option, value(f.key));
    }
  }
  return out;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [exporter, fragment] = process.argv.slice(2);
  try {
    for (const argument of settingArguments(await settingFields(exporter), fragment)) console.log(argument);
  } catch (e) {
    console.error(`setting_arguments: ${e.message}`);
    process.exit(2);
  }
}
