import { describe, expect, it } from 'vitest';
import { microphoneErrorText } from './dictation-texts.js';
import { pickRecorderType } from './pick-recorder-type.js';

const recorderSupporting = (...types) => ({ isTypeSupported: (type) => types.includes(type) });

describe('pickRecorderType', () => {
  it.each([
    ['every type', recorderSupporting('audio/ogg', 'audio/mp4', 'audio/webm'), 'audio/mp4'],
    ['WebM with Opus and plain WebM', recorderSupporting('audio/webm', 'audio/webm;codecs=opus'), 'audio/webm;codecs=opus'],
    ['Ogg only', recorderSupporting('audio/ogg'), 'audio/ogg'],
    ['none of them', recorderSupporting('audio/wav'), ''],
    ['a recorder without the support test', {}, ''],
    ['no recorder', undefined, ''],
    ['a support test that throws', { isTypeSupported: () => { throw new Error('x'); } }, ''],
  ])('with %s gives "%s"', (_name, Recorder, expected) => {
    expect(pickRecorderType(Recorder ?? null)).toBe(expected);
  });
});

describe('microphoneErrorText', () => {
  it.each([
    ['a refusal', new DOMException('denied', 'NotAllowedError'), 'Accès micro refusé. Autorisez Orvanne Notes dans Réglages Système → Confidentialité et sécurité → Microphone, puis relancez l’app.'],
    ['no device', new DOMException('none', 'NotFoundError'), 'Aucun microphone détecté.'],
    ['another DOM exception, by its name', new DOMException('busy', 'NotReadableError'), 'Micro indisponible (NotReadableError).'],
    ['a plain error, by its message', new Error('panne'), 'Micro indisponible (panne).'],
    ['a thrown text', 'bizarre', 'Micro indisponible (bizarre).'],
  ])('for %s', (_name, err, text) => {
    expect(microphoneErrorText(err)).toBe(text);
  });
});
