// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's numbers as tab-separated text on the clipboard, for a spreadsheet: Ctrl+C when
// no text is selected, and a button beside the PNG download. Both go through the copy event's
// clipboardData, which a browser grants a page opened from file:// too.

// `button` copies the numbers even over a selection; `copied` hears of every copy of them.
export function offer(bridge, button, copied) {
  let asked = false;  // the button's copy, which takes the numbers even over a selection
  document.addEventListener('copy', (e) => {
    const selection = document.getSelection();
    if (!asked && selection && !selection.isCollapsed) return;
    e.clipboardData.setData('text/plain', bridge.numbersText());
    e.preventDefault();
    copied();
  });
  button.addEventListener('click', () => {
    asked = true;
    try {
      document.execCommand('copy');
    } finally {
      asked = false;
    }
  });
}
