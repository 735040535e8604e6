/** The name input of a property row, with the reason a typed name was refused under it. */
export function PropertyNameField({ value, problem, onChange, ...inputProps }) {
  return (
    <div className="props-key-cell">
      <input
        className="props-key"
        aria-label="Nom de la propriété"
        value={value}
        aria-invalid={problem ? true : undefined}
        onChange={(event) => onChange(event.target.value)}
        {...inputProps}
      />
      {problem && (
        <p className="props-error" role="alert">
          {problem}
        </p>
      )}
    </div>
  );
}
