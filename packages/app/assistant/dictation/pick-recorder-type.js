// The recording format of dictation: the first one the web view's recorder can write.

export const RECORDER_TYPES = Object.freeze(['audio/mp4', 'audio/webm;codecs=opus', 'audio/webm', 'audio/ogg;codecs=opus', 'audio/ogg']);

/** The first supported type of `RECORDER_TYPES`, or "" when the recorder or its test is missing. */
export function pickRecorderType(Recorder = globalThis.MediaRecorder) {
  if (typeof Recorder?.isTypeSupported !== 'function') return '';
  return RECORDER_TYPES.find((type) => {
    try {
      return Recorder.isTypeSupported(type) === true;
    } catch {
      return false;
    }
  }) ?? '';
}
