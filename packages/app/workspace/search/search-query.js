/** The sidebar's search query: words and "#tag" filters. */

const TAG_FILTER_PREFIX = '#';

/** { text, tags }: the words that are not filters joined by one blank, and the filters lower-cased without "#". */
export function parseSearchQuery(query) {
  const words = [];
  const tags = [];
  for (const word of String(query ?? '').split(/\s+/)) {
    if (word === '') continue;
    if (word.startsWith(TAG_FILTER_PREFIX) && word.length > TAG_FILTER_PREFIX.length) {
      tags.push(word.slice(TAG_FILTER_PREFIX.length).toLowerCase());
    } else {
      words.push(word);
    }
  }
  return { text: words.join(' ').trim(), tags };
}

/** Whether a note's lower-cased tags pass every filter: the tag itself or a leading path of it. */
export function matchesTagFilters(lowerTags, filters) {
  return filters.every((f) => lowerTags.some((tag) => tag === f || tag.startsWith(`${f}/`)));
}
