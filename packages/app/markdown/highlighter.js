// The highlight.js instance of rendered code: only these 22 languages are bundled.
import hljs from 'highlight.js/lib/core';
import bash from 'highlight.js/lib/languages/bash';
import c from 'highlight.js/lib/languages/c';
import cpp from 'highlight.js/lib/languages/cpp';
import csharp from 'highlight.js/lib/languages/csharp';
import css from 'highlight.js/lib/languages/css';
import dockerfile from 'highlight.js/lib/languages/dockerfile';
import go from 'highlight.js/lib/languages/go';
import java from 'highlight.js/lib/languages/java';
import javascript from 'highlight.js/lib/languages/javascript';
import json from 'highlight.js/lib/languages/json';
import kotlin from 'highlight.js/lib/languages/kotlin';
import markdown from 'highlight.js/lib/languages/markdown';
import php from 'highlight.js/lib/languages/php';
import plaintext from 'highlight.js/lib/languages/plaintext';
import python from 'highlight.js/lib/languages/python';
import ruby from 'highlight.js/lib/languages/ruby';
import rust from 'highlight.js/lib/languages/rust';
import sql from 'highlight.js/lib/languages/sql';
import swift from 'highlight.js/lib/languages/swift';
import typescript from 'highlight.js/lib/languages/typescript';
import xml from 'highlight.js/lib/languages/xml';
import yaml from 'highlight.js/lib/languages/yaml';

const LANGUAGES = {
  bash, c, cpp, csharp, css, dockerfile, go, java, javascript, json, kotlin,
  markdown, php, plaintext, python, ruby, rust, sql, swift, typescript, xml, yaml,
};

let instance = null;

/**
 * The highlight.js core instance with the bundled languages registered. Built on the first call:
 * registering a language builds its whole grammar, work the start of the page does not need.
 */
export function codeHighlighter() {
  if (!instance) {
    instance = hljs.newInstance();
    for (const [name, language] of Object.entries(LANGUAGES)) instance.registerLanguage(name, language);
  }
  return instance;
}
