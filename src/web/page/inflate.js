// SPDX-License-Identifier: GPL-3.0-or-later
// Deflated bytes (RFC 1951, without a zlib or gzip wrapper) unpacked, for the blocks of the
// page's file. The page brings its own, since a browser without vector instructions in its
// WebAssembly has no DecompressionStream either; it unpacks the compiled code in a few
// milliseconds.

// The lengths and distances of a match (RFC 1951, 3.2.5): the base of each code and its extra
// bits.
const LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115,
  131, 163, 195, 227, 258];
const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
const DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
  2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
const DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13,
  13];
// The order in which a block with its own codes gives the lengths of the code of its lengths.
const LENGTHS_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
// A canonical code (RFC 1951, 3.2.2) from the length in bits of each symbol's code (0: not
// used), as a table over the next `bits` bits of the stream: the symbol a code begins with
// and its length, 0 where no code begins.
function code(lengths) {
  const bits = Math.max(0, ...lengths);
  const counts = new Uint16Array(bits + 1);
  for (const length of lengths) counts[length]++;
  counts[0] = 0;
  const next = new Uint16Array(bits + 1);
  for (let length = 1, word = 0; length <= bits; length++) {
    word = (word + counts[length - 1]) << 1;
    next[length] = word;
  }
  const table = new Uint32Array(1 << bits);
  lengths.forEach((length, symbol) => {
    if (!length) return;
    // The stream holds a code's bits from its most significant one.
    let word = next[length]++;
    let reversed = 0;
    for (let i = 0; i < length; i++, word >>= 1) reversed = (reversed << 1) | (word & 1);
    for (let i = reversed; i < table.length; i += 1 << length) table[i] = (symbol << 4) | length;
  });
  return { table, bits };
}

// The fixed codes (RFC 1951, 3.2.6).
const FIXED = [
  code(Array.from({ length: 288 }, (_, s) => (s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8))),
  code(new Array(30).fill(5)),
];

export function inflate(input) {
  let at = 0;
  let buffer = 0;
  let held = 0;
  // At least `n` bits held, least significant first, zeros past the end: those are never taken.
  const fill = (n) => {
    while (held < n) {
      buffer |= (at < input.length ? input[at] : 0) << held;
      at++;
      held += 8;
    }
  };
  const take = (n) => {
    buffer >>>= n;
    held -= n;
    if (at > input.length && 8 * (at - input.length) > held) throw new Error('the deflated bytes end early');
  };
  const bits = (n) => {
    fill(n);
    const value = buffer & ((1 << n) - 1);
    take(n);
    return value;
  };
  const decode = ({ table, bits: n }) => {
    fill(n);
    const entry = table[buffer & ((1 << n) - 1)];
    if (!(entry & 15)) throw new Error('a deflated code that its block does not know');
    take(entry & 15);
    return entry >> 4;
  };
  const ownCodes = () => {
    const literals = bits(5) + 257;
    const distances = bits(5) + 1;
    const lengthsOfLengths = new Uint8Array(19);
    for (let i = 0, n = bits(4) + 4; i < n; i++) lengthsOfLengths[LENGTHS_ORDER[i]] = bits(3);
    const lengthCode = code(lengthsOfLengths);
    const lengths = new Uint8Array(literals + distances);
    for (let i = 0; i < lengths.length;) {
      const s = decode(lengthCode);
      if (s < 16) {
        lengths[i++] = s;
        continue;
      }
      if (s === 16 && i === 0) throw new Error('a deflated block repeats a length before the first');
      const value = s === 16 ? lengths[i - 1] : 0;
      const repeat = s === 16 ? 3 + bits(2) : s === 17 ? 3 + bits(3) : 11 + bits(7);
      if (i + repeat > lengths.length) throw new Error('a deflated block gives too many lengths');
      lengths.fill(value, i, i + repeat);
      i += repeat;
    }
    return [code(lengths.subarray(0, literals)), code(lengths.subarray(literals))];
  };

  let out = new Uint8Array(Math.max(1 << 16, 4 * input.length));
  let size = 0;
  const room = (n) => {
    if (size + n <= out.length) return;
    const larger = new Uint8Array(Math.max(2 * out.length, size + n));
    larger.set(out.subarray(0, size));
    out = larger;
  };
  let last = 0;
  while (!last) {
    last = bits(1);
    const type = bits(2);
    if (type === 0) {
      // Stored: from the next whole byte, its length and that length's complement. The whole
      // bytes held go back.
      at -= held >> 3;
      buffer = 0;
      held = 0;
      if (at + 4 > input.length) throw new Error('the deflated bytes end early');
      const length = input[at] | (input[at + 1] << 8);
      if ((length ^ 0xffff) !== (input[at + 2] | (input[at + 3] << 8))) throw new Error('a stored block with a broken length');
      at += 4;
      if (at + length > input.length) throw new Error('the deflated bytes end early');
      room(length);
      out.set(input.subarray(at, at + length), size);
      size += length;
      at += length;
      continue;
    }
    if (type === 3) throw new Error('a deflated block of an unknown kind');
    const [literals, distances] = type === 1 ? FIXED : ownCodes();
    for (;;) {
      room(258);
      let s = decode(literals);
      if (s < 256) {
        out[size++] = s;
        continue;
      }
      if (s === 256) break;
      s -= 257;
      if (s >= LENGTH_BASE.length) throw new Error('a deflated match of an unknown length');
      const length = LENGTH_BASE[s] + bits(LENGTH_EXTRA[s]);
      const d = decode(distances);
      if (d >= DISTANCE_BASE.length) throw new Error('a deflated match of an unknown distance');
      const distance = DISTANCE_BASE[d] + bits(DISTANCE_EXTRA[d]);
      if (distance > size) throw new Error('a deflated match before the start');
      for (let i = 0; i < length; i++, size++) out[size] = out[size - distance];
    }
  }
  return out.slice(0, size);
}
