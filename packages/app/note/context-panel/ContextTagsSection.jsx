import { TagIcon } from '../../ui/icons.jsx';

/** The note's tags; a click asks the frame to filter by one. */
export function ContextTagsSection({ tags, onTagClick }) {
  return (
    <section>
      <h2 className="section-title">
        <TagIcon width={12} /> Tags
      </h2>
      <div className="tag-row">
        {tags.map((tag) => (
          <button key={tag} type="button" className="tag-chip" onClick={() => onTagClick(tag)}>
            #{tag}
          </button>
        ))}
      </div>
    </section>
  );
}
