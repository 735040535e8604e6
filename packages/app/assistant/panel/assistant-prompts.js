// What the writing assistant asks the model: its system text, the presets and the prompt.

export const ASSISTANT_SYSTEM_PROMPT =
  "Tu es l'assistant d'écriture d'Orvanne Notes, une application de prise de notes en Markdown. On te fournit une consigne puis un texte. Applique la consigne au texte. Réponds UNIQUEMENT avec le texte résultat, en Markdown, dans la même langue que le texte (sauf consigne contraire), sans préambule, sans commentaire et sans l'entourer de guillemets ou de ```.";

export const ASSISTANT_PRESETS = Object.freeze([
  { label: 'Reformuler', instruction: 'Reformule ce texte pour le rendre plus clair et plus fluide, sans en changer le sens.' },
  { label: 'Corriger', instruction: "Corrige l'orthographe, la grammaire et la ponctuation de ce texte, sans le reformuler ni changer son style." },
  { label: 'Résumer', instruction: 'Résume ce texte de façon concise (liste à puces si pertinent).' },
  { label: 'Développer', instruction: 'Développe et enrichis ce texte en gardant son ton.' },
  { label: 'Traduire en anglais', instruction: 'Traduis ce texte en anglais.' },
]);

export const DICTATION_SUMMARY_INSTRUCTION =
  'Voici une dictée vocale transcrite, potentiellement brouillonne. Produis un résumé clair et structuré en Markdown (titres/puces si utile), en corrigeant les scories de langage parlé.';

/** The prompt of one request: the trimmed instruction, then the text as it is. */
export function assistantPrompt(instruction, text) {
  return `${instruction.trim()}\n\nTexte :\n\n${text}`;
}

/** Whether a text holds nothing but white space. */
export function isBlank(text) {
  return typeof text !== 'string' || text.trim() === '';
}
