import { createRoot } from 'react-dom/client';
function Hello() { return <p>Bonjour</p>; }
createRoot(document.getElementById('root')).render(<Hello />);
