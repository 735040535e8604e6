/**
 * The Markdown files seen on disk against the live notes: the file wins (the app's own change, if
 * any, kept as a conflict copy), new files become notes, gone files archive.
 */
import { transact } from '../document/doc.js';
import { createNote, getNote, setNoteContent, updateNote } from '../notes/notes.js';
import { contentHash, contentHashInSlices } from './hash.js';
import { rememberNoteTextHash } from './note-hashes.js';
import { markIncoming, mirrorFileRecords } from './file-records.js';
import { folderChains } from './folder-chain.js';
import { dirSegments } from './paths.js';
import { isBelowUnlisted } from './scan.js';
import { TEXT_PART_UNITS, headAndRest, insertInParts, partsOf } from './text-parts.js';
import { joinedText, noteText, readFilePieces } from './texts.js';

const MARKDOWN_SUFFIX = /\.md$/i;
export const CONFLICT_TITLE_SUFFIX = ' (conflit)';

// A new note with the file's text (in pieces), or its first part when long: { id, rest } where
// `rest` is null or { at, parts } for `insertInParts`.
function importFile(entry, pieces, ensureFolderChain) {
  const name = entry.path.slice(entry.path.lastIndexOf('/') + 1);
  const { head, rest } = headAndRest(pieces);
  const id = createNote({
    title: name.replace(MARKDOWN_SUFFIX, ''),
    content: head,
    folderId: ensureFolderChain(dirSegments(entry.path)),
  });
  return { id, rest: rest && { at: head.length, parts: rest } };
}

/** Whether the note's text changed since its file was last written or read; unknown counts as changed. */
function changedInApp(record, note, text) {
  if (!record) return true;
  if (typeof record.n === 'string' && record.n !== note.id) return true;
  return contentHash(text) !== record.h;
}

/**
 * The file's text replaces the note's. When the note changed too since the last pass, its text is
 * first kept as a new note beside it, whose file the pass then writes: nothing typed is lost, and
 * the file that another program wrote is not written over. So it is, with `otherFile`, when the
 * file is not the one the note kept until now; never when the note holds a cut-off copy of the
 * file (`cut`). A long text goes in with its first part only: returns the rest as { at, parts }
 * for `insertInParts`, or null.
 */
function takeFileText(record, seenNote, fileText, otherFile, cut) {
  const note = getNote(seenNote.id) ?? seenNote;
  const appText = noteText(note.id);
  if (appText === fileText) return null;
  if (!cut && appText !== '' && (otherFile || changedInApp(record, note, appText))) {
    createNote({ title: `${note.title}${CONFLICT_TITLE_SUFFIX}`, content: appText, folderId: note.folderId });
  }
  const rest = setNoteContent(note.id, fileText, TEXT_PART_UNITS);
  return rest && { at: rest.at, parts: partsOf([rest.text.slice(rest.from)]) };
}

const sameMeta = (record, entry) => record.m === entry.m && record.s === entry.s;

// Key -> path of the file taken for it by the last pass of this session. Where a file system tells
// letter case apart, two files can share a key; when the one a note kept goes, the other is another
// file, not a new version of the note's.
const lastTaken = new Map();

// Files read at once, then taken in as one document transaction: the views redraw once a batch.
const READ_BATCH = 256;

/**
 * Takes in the text of one file that changed (in pieces; null when it could not be read), whose
 * hash is `h`. Returns the note that now holds the file's text, if any, as { id, rest: what is left
 * to put in }.
 */
function takeFile(pass, live, key, entry, pieces, h, ensureFolderChain) {
  if (pieces === null) {
    pass.unread.add(key);
    return null;
  }
  const record = mirrorFileRecords.get(key);
  const owner = live.get(key);
  let n = record?.n;
  let holder = null;
  if (owner) {
    const otherFile = lastTaken.has(key) && lastTaken.get(key) !== entry.path;
    const cut = pass.incoming.has(owner.note.id);
    if (!record || record.h !== h || otherFile || cut) {
      holder = { id: owner.note.id, rest: takeFileText(record, owner.note, joinedText(pieces), otherFile, cut) };
    }
    n = owner.note.id;
  } else if (!record || record.h !== h) {
    holder = importFile(entry, pieces, ensureFolderChain);
    n = holder.id;
  }
  mirrorFileRecords.set(key, typeof n === 'string' ? { h, m: entry.m, s: entry.s, n } : { h, m: entry.m, s: entry.s });
  return holder;
}

/**
 * Reads each scanned file that changed since its record: its text replaces its note's, or, with no
 * note, it becomes a new note. Line ends count as "\n", so a file that differs from its note only in
 * them is neither taken nor written again. A file whose note is gone but which was edited on disk
 * since the mirror wrote it becomes a note too instead of being removed. Keys of files that could
 * not be read go to `pass.unread`: nothing is written over them and their records stay. The files
 * are taken in scan order, a batch of them read together and taken in one transaction; the rest
 * of a long text follows a part a transaction, before the pass writes any file. A note whose text
 * was still coming in when the program stopped (in `pass.incoming`) takes its file's text again.
 */
export async function reconcileFiles(pass, live) {
  const { disk, chosen } = pass;
  const toRead = [];
  for (const [key, entry] of chosen) {
    const record = mirrorFileRecords.get(key);
    const cut = live.has(key) && pass.incoming.has(live.get(key).note.id);
    if (!cut && record && sameMeta(record, entry) && (live.has(key) || (record.m !== 0 && record.s !== -1))) continue;
    toRead.push([key, entry]);
  }
  const ensureFolderChain = folderChains();
  for (let at = 0; at < toRead.length; at += READ_BATCH) {
    const batch = toRead.slice(at, at + READ_BATCH);
    const texts = await Promise.all(batch.map(([, entry]) => readFilePieces(disk, entry.path)));
    // Hashed a slice at a time before the transaction, so that a long file blocks the page no longer
    // than its one change of the document; the notes that take the texts keep their hashes.
    const hashes = [];
    for (const text of texts) hashes.push(text === null ? null : await contentHashInSlices(text));
    const holders = [];
    transact(() =>
      batch.forEach(([key, entry], i) => holders.push(takeFile(pass, live, key, entry, texts[i], hashes[i], ensureFolderChain))),
    );
    const coming = holders.filter((holder) => holder?.rest).map((holder) => holder.id);
    if (coming.length > 0) markIncoming(coming);
    for (const [i, holder] of holders.entries()) {
      if (holder === null) continue;
      let alone = true;
      if (holder.rest) ({ alone } = await insertInParts(holder.id, holder.rest, texts[i]));
      if (pass.incoming.delete(holder.id) || holder.rest) markIncoming([holder.id], false);
      // The hash is the file's only when no other change came between the parts.
      if (alone) rememberNoteTextHash(holder.id, hashes[i]);
    }
  }
  lastTaken.clear();
  for (const [key, entry] of chosen) lastTaken.set(key, entry.path);
}

/**
 * Archives each live note whose file was known but is gone from disk, and drops its record; so too
 * a note that holds a cut-off copy of a file that is gone.
 */
export function archiveVanished(pass, live) {
  for (const [key, { note }] of live) {
    if (pass.scan.files.has(key) || isBelowUnlisted(pass.scan, key)) continue;
    const cut = pass.incoming.delete(note.id);
    if (!mirrorFileRecords.has(key) && !cut) continue;
    updateNote(note.id, { archived: true });
    mirrorFileRecords.delete(key);
    if (cut) markIncoming([note.id], false);
  }
}
