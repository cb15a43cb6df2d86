// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of shell.html that are not controls of the table (those the page makes from the
// description of the interface), by their ids there: the picture's canvas with its heading and
// its description, the table of its numbers, the live region, the sentence for a browser that
// cannot run the page, the touch layout's place for the picture, the tone button's icon and
// menu, and the block of the compiled code (which assemble.mjs puts into the shell). Each id
// stands here and in shell.html or assemble.mjs, nowhere else in the script.
export function shellParts() {
  const byId = (id) => document.getElementById(id);
  return {
    canvas: byId('Bild'),
    heading: byId('Bild_heading'),
    description: byId('Bild_text'),
    numbers: byId('Zahlen'),
    status: byId('Ansage'),
    unable: byId('Ohne'),
    pictureArea: byId('picture_area'),
    toneIcon: byId('Bton_icon'),
    toneMenu: byId('Bton_menu'),
    code: byId('Programm'),
  };
}
