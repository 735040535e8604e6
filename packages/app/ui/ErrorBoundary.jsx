import { Component } from 'react';

export const ERROR_BOUNDARY_MESSAGE = "Cette zone n'a pas pu s'afficher.";

/**
 * Stands in for one pane of the frame whose rendering threw, so that the rest of the page stays
 * usable: a short message, "Réessayer" to render the pane again, and "Fermer" for an overlay
 * that can be closed. `paneClass` gives the message the pane's place in the layout; a change of
 * `resetKey` (such as the note shown) renders the pane again by itself.
 */
export class ErrorBoundary extends Component {
  constructor(props) {
    super(props);
    this.state = { error: null };
    this.retry = () => this.setState({ error: null });
  }

  static getDerivedStateFromError(error) {
    return { error };
  }

  componentDidCatch(error, info) {
    console.error(`La zone « ${this.props.name} » n'a pas pu s'afficher.`, error, info?.componentStack ?? '');
  }

  componentDidUpdate(previous) {
    if (this.state.error && previous.resetKey !== this.props.resetKey) this.retry();
  }

  render() {
    if (!this.state.error) return this.props.children;
    const { paneClass, onClose } = this.props;
    return (
      <div className={paneClass ? `error-boundary ${paneClass}` : 'error-boundary'} role="alert">
        <p className="error-boundary-message">{ERROR_BOUNDARY_MESSAGE}</p>
        <div className="error-boundary-actions">
          <button type="button" className="ghost-btn" onClick={this.retry}>
            Réessayer
          </button>
          {onClose && (
            <button type="button" className="ghost-btn" onClick={onClose}>
              Fermer
            </button>
          )}
        </div>
      </div>
    );
  }
}
