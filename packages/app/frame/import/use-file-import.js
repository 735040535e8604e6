import { useCallback, useEffect } from 'react';
import { importMarkdownFiles } from '../../workspace/notes/store.js';
import { alertDialog } from '../../ui/dialogs.js';
import { dragCarriesFiles, importFiles, importProgressText } from './import-files.js';
import { importProgressNotice } from './import-progress.js';

/** Imports files dropped anywhere on the window; returns the import for the hidden file input. */
export function useFileImport() {
  const importList = useCallback(
    (files) => importFiles(files, { importMarkdownFiles, alertDialog, progress: importProgressNotice(importProgressText) }),
    [],
  );

  useEffect(() => {
    const onDragOver = (event) => {
      if (dragCarriesFiles(event.dataTransfer)) event.preventDefault();
    };
    const onDrop = (event) => {
      if (!dragCarriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      importList(event.dataTransfer.files);
    };
    window.addEventListener('dragover', onDragOver);
    window.addEventListener('drop', onDrop);
    return () => {
      window.removeEventListener('dragover', onDragOver);
      window.removeEventListener('drop', onDrop);
    };
  }, [importList]);

  return importList;
}
