// Plays y-indexeddb's persistence for hook tests: the test chooses when the stored state "loads".
import { Observable } from 'lib0/observable';

export class IndexeddbPersistence extends Observable {
  constructor(name, doc) {
    super();
    this.name = name;
    this.doc = doc;
    this.synced = false;
    this._db = new Promise(() => {});
    this.whenSynced = new Promise((resolve) => this.on('synced', () => resolve(this)));
  }

  finishLoading() {
    this.synced = true;
    this.emit('synced', [this]);
  }
}
