// Plays the local database for hook tests: the test chooses when the stored state "loads".
import { Observable } from 'lib0/observable';

export class LocalDatabase extends Observable {
  constructor(name, doc) {
    super();
    this.name = name;
    this.doc = doc;
    this.synced = false;
    this.skippedRecords = 0;
    this.whenFailed = new Promise(() => {});
    this.whenSynced = new Promise((resolve) => this.on('synced', () => resolve(this)));
  }

  whenStored() {
    return new Promise(() => {});
  }

  finishLoading() {
    this.synced = true;
    this.emit('synced', [this]);
  }
}
