import { expect, it } from 'vitest';

it('reports an unavailable database instead of failing silently', async () => {
  const { persistenceFailure, workspacePersistence } = await import('./persistence.js');
  expect(workspacePersistence).toBeNull();
  await expect(persistenceFailure).resolves.toBeInstanceOf(Error);
});
