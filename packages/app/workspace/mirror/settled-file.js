/** Whether a file is still as the mirror last saw it, checked just before the mirror replaces or removes it. */

/**
 * True when another program changed, made or removed the file since its record (or, with no
 * record, made it): the pass then leaves it for the next one, which sees the change.
 */
export async function changedSinceRecord(disk, path, record) {
  const now = await disk.stat(path);
  if (!record) return now.s !== -1;
  return now.m !== record.m || now.s !== record.s;
}
