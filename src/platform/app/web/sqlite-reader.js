// Reads the rows of one table from an SQLite database file held in memory, with
// the committed transactions of its write-ahead log applied, as SQLite itself
// would read them. Loaded by the page only when it finds a store of an earlier
// build of the game (kept then as an SQLite file): the normal download stays
// without it.
//
// The file format (sqlite.org/fileformat2.html): pages of a fixed size; each
// table is a b-tree of pages (a table b-tree keyed by row id, or for a table
// WITHOUT ROWID an index b-tree whose entries are the rows); a row is a record:
// a header of serial types, then the values; a value too long for its page goes
// on in a chain of overflow pages. The log (sqlite.org/walformat.html) holds
// frames (a page number, the page, a checksum chained from the log's header and
// the salts of the log's current round); a frame with a database size ends a
// transaction; a page reads as its last frame up to the last such frame whose
// checksums hold, and as the main file where no frame has it.
//
//   trainsimSqliteReader.readTable(file, log, 'kv') -> [[column values...], ...]
// `file` and `log` are Uint8Arrays (`log` may be null or empty). Integers come
// as numbers (beyond 2^53 only approximately), reals as numbers, texts as
// strings, blobs as Uint8Arrays, NULL as null. Throws on a file it cannot read.
(function () {
  'use strict';

  function fail(what) { throw new Error('SQLite file: ' + what); }

  function u16(b, at) { return (b[at] << 8) | b[at + 1]; }
  function u32(b, at) { return ((b[at] << 24) >>> 0) + (b[at + 1] << 16) + (b[at + 2] << 8) + b[at + 3]; }

  // A variable-length integer: [value, bytes used].
  function varint(b, at) {
    var value = 0;
    for (var i = 0; i < 8; i++) {
      var byte = b[at + i];
      if (byte === undefined) fail('a number runs past its page');
      value = value * 128 + (byte & 0x7f);
      if (!(byte & 0x80)) return [value, i + 1];
    }
    if (b[at + 8] === undefined) fail('a number runs past its page');
    return [value * 256 + b[at + 8], 9];
  }

  // The pages of the log's committed transactions: { pages: page number -> page,
  // size: the database's pages after the last commit, 0 when the log has none }.
  function committedFrames(log, pageSize) {
    var pages = new Map();
    var out = { pages: pages, size: 0 };
    if (!log || log.length < 32) return out;
    var magic = u32(log, 0);
    if (magic !== 0x377f0682 && magic !== 0x377f0683) return out;
    var bigEndian = magic === 0x377f0683;
    if (u32(log, 8) !== pageSize) return out;
    var view = new DataView(log.buffer, log.byteOffset, log.byteLength);
    // The log's checksum: two running sums over pairs of 32-bit words.
    var s0 = 0, s1 = 0;
    var sum = function (from, to) {
      for (var i = from; i < to; i += 8) {
        s0 = (s0 + view.getUint32(i, !bigEndian) + s1) >>> 0;
        s1 = (s1 + view.getUint32(i + 4, !bigEndian) + s0) >>> 0;
      }
    };
    sum(0, 24);
    if (s0 !== u32(log, 24) || s1 !== u32(log, 28)) return out;
    var salt1 = u32(log, 16), salt2 = u32(log, 20);
    var pending = [];
    for (var at = 32; at + 24 + pageSize <= log.length; at += 24 + pageSize) {
      if (u32(log, at + 8) !== salt1 || u32(log, at + 12) !== salt2) break;
      sum(at, at + 8);
      sum(at + 24, at + 24 + pageSize);
      if (s0 !== u32(log, at + 16) || s1 !== u32(log, at + 20)) break;
      pending.push([u32(log, at), log.subarray(at + 24, at + 24 + pageSize)]);
      if (u32(log, at + 4) !== 0) {
        // A commit: its transaction and every one before it hold.
        pending.forEach(function (frame) { pages.set(frame[0], frame[1]); });
        pending = [];
        out.size = u32(log, at + 4);
      }
    }
    return out;
  }

  function readTable(file, log, tableName) {
    file = file || new Uint8Array(0);
    var pageSize;
    if (file.length >= 100) {
      if (String.fromCharCode.apply(null, file.subarray(0, 15)) !== 'SQLite format 3') fail('not an SQLite database');
      pageSize = u16(file, 16) === 1 ? 65536 : u16(file, 16);
    } else if (log && log.length >= 32) {
      pageSize = u32(log, 8);  // the whole database is still in its log
    } else {
      fail('too short');
    }
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) fail('a page size of ' + pageSize);
    var committed = committedFrames(log, pageSize);
    var page = function (n) {
      if (committed.size > 0 && n > committed.size) fail('page ' + n + ' is past the end');
      if (committed.pages.has(n)) return committed.pages.get(n);
      if (n < 1 || n * pageSize > file.length) fail('page ' + n + ' is past the end');
      return file.subarray((n - 1) * pageSize, n * pageSize);
    };
    var first = page(1);
    if (String.fromCharCode.apply(null, first.subarray(0, 15)) !== 'SQLite format 3') fail('not an SQLite database');
    var usable = pageSize - first[20];
    if (usable < 480) fail('too little room on a page');
    var encoding = u32(first, 56) || 1;
    var decoder = new TextDecoder(encoding === 1 ? 'utf-8' : encoding === 2 ? 'utf-16le' : 'utf-16be');

    // A cell's payload (following overflow pages): [bytes, payload size].
    var payload = function (b, at, size, index) {
      var most = index ? Math.floor((usable - 12) * 64 / 255) - 23 : usable - 35;
      if (size <= most) {
        if (at + size > b.length) fail('a cell runs past its page');
        return b.subarray(at, at + size);
      }
      var least = Math.floor((usable - 12) * 32 / 255) - 23;
      var local = least + (size - least) % (usable - 4);
      if (local > most) local = least;
      var out = new Uint8Array(size);
      out.set(b.subarray(at, at + local));
      var filled = local;
      var next = u32(b, at + local);
      for (var hops = 0; filled < size; hops++) {
        if (next === 0 || hops > size) fail('an overflow chain ends early');
        var over = page(next);
        var take = Math.min(size - filled, usable - 4);
        out.set(over.subarray(4, 4 + take), filled);
        filled += take;
        next = u32(over, 0);
      }
      return out;
    };

    // A record's values.
    var record = function (b) {
      var head = varint(b, 0);
      var at = head[1], body = head[0];
      var types = [];
      while (at < head[0]) { var t = varint(b, at); types.push(t[0]); at += t[1]; }
      var view = new DataView(b.buffer, b.byteOffset, b.byteLength);
      var values = [];
      types.forEach(function (type) {
        var width = [0, 1, 2, 3, 4, 6, 8, 8, 0, 0][type];
        if (type >= 12) width = Math.floor((type - 12) / 2);
        if (type === 10 || type === 11) fail('a reserved value type');
        if (body + width > b.length) fail('a record runs past its payload');
        var value;
        if (type === 0) value = null;
        else if (type === 8 || type === 9) value = type - 8;
        else if (type === 7) value = view.getFloat64(body);
        else if (type === 6) value = Number(view.getBigInt64(body));
        else if (type <= 5) {
          value = 0;
          for (var i = 0; i < width; i++) value = value * 256 + b[body + i];
          if (b[body] & 0x80) value -= Math.pow(2, 8 * width);
        } else if (type % 2 === 0) value = b.slice(body, body + width);
        else value = decoder.decode(b.subarray(body, body + width));
        values.push(value);
        body += width;
      });
      return values;
    };

    // Every row of the b-tree at `root`, in order.
    var rows = [];
    var seen = new Set();
    var walk = function (n) {
      if (seen.has(n)) fail('page ' + n + ' is in the tree twice');
      seen.add(n);
      var b = page(n);
      var top = n === 1 ? 100 : 0;
      var kind = b[top];
      var interior = kind === 2 || kind === 5;
      if (kind !== 2 && kind !== 5 && kind !== 10 && kind !== 13) fail('page ' + n + ' is no b-tree page');
      var index = kind === 2 || kind === 10;
      var cells = u16(b, top + 3);
      var pointers = top + (interior ? 12 : 8);
      for (var c = 0; c < cells; c++) {
        var at = u16(b, pointers + 2 * c);
        if (interior) { walk(u32(b, at)); at += 4; }
        if (kind === 5) continue;  // a table's inner cells hold only row ids
        var size = varint(b, at);
        at += size[1];
        if (kind === 13) at += varint(b, at)[1];  // the row id
        rows.push(record(payload(b, at, size[0], index)));
      }
      if (interior) walk(u32(b, top + 8));
    };

    // The schema (page 1): type, name, table name, root page, SQL.
    walk(1);
    var schema = rows;
    var table = schema.find(function (r) { return r[0] === 'table' && r[1] === tableName; });
    if (!table) fail('no table ' + tableName);
    rows = [];
    seen.clear();
    walk(table[3]);
    return rows;
  }

  window.trainsimSqliteReader = { readTable: readTable };
})();
