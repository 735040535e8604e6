// Modal questions (alert, confirm, prompt) answered through the one mounted DialogHost.

/** The answer each kind of dialog gives when it is cancelled or cannot be shown. */
export const CANCEL_VALUES = Object.freeze({ alert: undefined, confirm: false, prompt: null });

let dialogSink = null;
let nextRequestId = 1;

/** Installs the enqueue function of the mounted host; returns the function that removes it again. */
export function installDialogSink(enqueue) {
  dialogSink = enqueue;
  return () => {
    if (dialogSink === enqueue) dialogSink = null;
  };
}

/** Resolves a request with the cancel value of its kind. */
export function cancelDialogRequest(request) {
  request.resolve(CANCEL_VALUES[request.kind]);
}

function ask(kind, options) {
  return new Promise((resolve) => {
    const request = {
      id: nextRequestId++,
      kind,
      title: options.title ?? '',
      message: options.message,
      confirmLabel: options.confirmLabel,
      danger: Boolean(options.danger),
      defaultValue: options.defaultValue,
      placeholder: options.placeholder,
      resolve,
    };
    if (dialogSink) dialogSink(request);
    else cancelDialogRequest(request);
  });
}

/** Shows a message; resolves once the user has closed it. */
export function alertDialog({ title, message } = {}) {
  return ask('alert', { title, message });
}

/** Asks for a confirmation; resolves true when confirmed, false when cancelled. */
export function confirmDialog({ title, message, confirmLabel, danger } = {}) {
  return ask('confirm', { title, message, confirmLabel, danger });
}

/** Asks for a line of text; resolves the text as typed, or null when cancelled. */
export function promptDialog({ title, message, defaultValue, placeholder, confirmLabel } = {}) {
  return ask('prompt', { title, message, defaultValue, placeholder, confirmLabel });
}
