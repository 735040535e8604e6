import { promptDialog } from '../../../ui/dialogs.js';

/** Asks for a folder name; resolves the trimmed name, or null for a blank answer or a cancel. */
export async function askFolderName(options) {
  return (await promptDialog(options))?.trim() || null;
}
