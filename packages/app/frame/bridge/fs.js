// Kept while the mirror's modules move to the platform layer.
export * from '../../platform/bridge/fs.js';
