/**
 * The live watch on the Markdown folder. Removing the folder ends a watch on it for good, so once
 * the folder is seen gone (its removal reported, or a pass finds it missing) the next pass, after
 * making the folder again, sets the watch up anew.
 */
import { mirrorDisk } from './disk.js';
import { MIRROR_ROOT } from './paths.js';

export const MIRROR_WATCH_FAILURE_MESSAGE = 'Miroir Markdown : surveillance en direct indisponible';

let onEvent = null;
let stop = null;
let settingUp = null;
let lost = false;

const isRootRemoval = (event) => event?.type === 'remove' && Array.isArray(event.paths) && event.paths.includes(MIRROR_ROOT);

async function setUp(disk) {
  try {
    stop = await disk.watch(MIRROR_ROOT, (event) => {
      if (isRootRemoval(event)) lost = true;
      onEvent();
    });
  } catch (err) {
    console.warn(MIRROR_WATCH_FAILURE_MESSAGE, err);
  }
}

/** Makes the folder and watches it, calling `onChange` for each event (once per page). */
export function startLiveWatch(onChange) {
  if (onEvent) return settingUp;
  onEvent = onChange;
  settingUp = (async () => {
    let disk;
    try {
      disk = await mirrorDisk();
    } catch (err) {
      console.warn(MIRROR_WATCH_FAILURE_MESSAGE, err);
      return;
    }
    try {
      await disk.mkdir(MIRROR_ROOT);
    } catch {
      // the watch below tells
    }
    await setUp(disk);
  })();
  return settingUp;
}

/** Before a pass makes the folder: a folder that is missing has taken its watch with it. */
export async function noteRootGone(disk) {
  if (!onEvent) return;
  try {
    if ((await disk.exists(MIRROR_ROOT)) === false) lost = true;
  } catch {
    // unknown: the watch's own report tells
  }
}

/** After a pass made the folder: watches it again when the watch went with an earlier folder. */
export async function renewLostWatch(disk) {
  if (!onEvent) return;
  await settingUp;
  if (!lost) return;
  lost = false;
  const ending = stop;
  stop = null;
  try {
    await ending?.();
  } catch {
    // the old watch is gone already
  }
  settingUp = setUp(disk);
  await settingUp;
}
