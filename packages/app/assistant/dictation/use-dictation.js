// Dictation in the writing-assistant panel: record the microphone, then turn the recording into
// text that accumulates until the user clears it. Once the panel is gone nothing more happens:
// a recording in progress is dropped without being sent, and the microphone is released.
import { useCallback, useEffect, useRef, useState } from 'react';
import { transcribeAudio } from '../ai/transcribe.js';
import { messageOf } from '../panel/use-assistant-run.js';
import { DICTATION_TEXT, microphoneErrorText } from './dictation-texts.js';
import { pickRecorderType } from './pick-recorder-type.js';

const FALLBACK_RECORDING_TYPE = 'audio/webm';

function stopTracks(stream) {
  for (const track of stream?.getTracks?.() ?? []) track.stop();
}

/**
 * { state: "idle" | "recording" | "transcribing", text, startDictation, stopDictation, clear };
 * failures go to `setError`.
 */
export function useDictation({ setError }) {
  const [state, setState] = useState('idle');
  const [text, setText] = useState('');
  const live = useRef({ setError });
  live.current = { setError };
  const session = useRef({ closed: false, starting: false, recorder: null, stream: null, chunks: [] });

  const release = useCallback(() => {
    stopTracks(session.current.stream);
    session.current.stream = null;
  }, []);

  const transcribe = useCallback(async (recording) => {
    const s = session.current;
    setState('transcribing');
    try {
      const transcript = await transcribeAudio(recording);
      if (s.closed) return;
      if (typeof transcript === 'string' && transcript !== '') setText((before) => (before ? `${before} ${transcript}` : transcript));
      else live.current.setError(DICTATION_TEXT.noSpeech);
    } catch (err) {
      if (!s.closed) live.current.setError(messageOf(err));
    } finally {
      if (!s.closed) setState('idle');
    }
  }, []);

  const startDictation = useCallback(async () => {
    const s = session.current;
    if (s.closed || s.starting || s.recorder) return;
    live.current.setError(null);
    const media = globalThis.navigator?.mediaDevices;
    if (typeof media?.getUserMedia !== 'function' || typeof globalThis.MediaRecorder !== 'function') {
      live.current.setError(DICTATION_TEXT.unavailable);
      return;
    }
    s.starting = true;
    let stream;
    try {
      stream = await media.getUserMedia({ audio: true });
    } catch (err) {
      if (!s.closed) {
        live.current.setError(microphoneErrorText(err));
        setState('idle');
      }
      return;
    } finally {
      s.starting = false;
    }
    // Closed while the browser asked for the microphone.
    if (s.closed) {
      stopTracks(stream);
      return;
    }
    s.stream = stream;
    try {
      const type = pickRecorderType();
      const recorder = type ? new MediaRecorder(stream, { mimeType: type }) : new MediaRecorder(stream);
      const chunks = [];
      recorder.ondataavailable = (event) => {
        if (event.data && event.data.size > 0) chunks.push(event.data);
      };
      recorder.onstop = () => {
        // Also when the browser ends the recording itself (the microphone went away).
        if (s.recorder === recorder) s.recorder = null;
        release();
        if (s.closed) return;
        transcribe(new Blob(chunks, { type: recorder.mimeType || FALLBACK_RECORDING_TYPE }));
      };
      recorder.start();
      s.recorder = recorder;
      setState('recording');
    } catch (err) {
      release();
      live.current.setError(`${DICTATION_TEXT.recordingFailed}${messageOf(err)}`);
      setState('idle');
    }
  }, [release, transcribe]);

  const stopDictation = useCallback(() => {
    const recorder = session.current.recorder;
    session.current.recorder = null;
    if (recorder && recorder.state !== 'inactive') recorder.stop();
  }, []);

  const clear = useCallback(() => setText(''), []);

  useEffect(() => {
    const s = session.current;
    s.closed = false;
    return () => {
      s.closed = true;
      const recorder = s.recorder;
      s.recorder = null;
      if (recorder && recorder.state !== 'inactive') {
        recorder.ondataavailable = null;
        try {
          recorder.stop();
        } catch {
          // Already stopped by the browser: the tracks go below anyway.
        }
      }
      release();
    };
  }, [release]);

  return { state, text, startDictation, stopDictation, clear };
}
