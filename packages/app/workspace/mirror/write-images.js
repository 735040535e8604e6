/** Writes the pasted images that are missing from the images directory; never reads or removes one there. */
import { ATTACHMENTS_DIR, listAttachments } from '../notes/attachments.js';
import { MIRROR_ROOT, mirrorPathKey } from './paths.js';
import { isThroughOther, onDiskPath } from './scan.js';

function base64ToBytes(data) {
  const binary = atob(data);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function isThere(disk, path) {
  try {
    return (await disk.exists(path)) === true;
  } catch {
    return false;
  }
}

/** Writes each attachment whose file is not in the images directory yet; failures end quietly. */
export async function writeImages(pass) {
  const { disk, scan } = pass;
  try {
    const images = listAttachments();
    if (images.length === 0) return;
    const dir = onDiskPath(scan, `${MIRROR_ROOT}/${ATTACHMENTS_DIR}`);
    if (isThroughOther(scan, mirrorPathKey(dir))) return;
    try {
      await disk.mkdir(dir);
    } catch {
      // each write below tells
    }
    for (const { name, data } of images) {
      const path = `${dir}/${name}`;
      if (isThroughOther(scan, mirrorPathKey(path)) || (await isThere(disk, path))) continue;
      const bytes = base64ToBytes(data);
      try {
        await disk.writeBytes(path, bytes);
      } catch {
        // tried again on the next pass
      }
    }
  } catch {
    // a damaged image ends this step; the notes are written already
  }
}
