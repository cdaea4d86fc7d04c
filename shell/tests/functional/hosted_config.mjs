// A stand-in hosted address that serves only /config.json, pointing the embedded frontend at a
// backend that is not there (so it stops at the sign-in screen). Prints "port N" once listening.
import http from 'node:http';

const body = JSON.stringify({ supabaseUrl: 'http://127.0.0.1:9', supabaseAnonKey: 'stand-in' });
const server = http.createServer((req, res) => {
    console.log(req.method, req.url);
    const found = req.url === '/config.json';
    res.writeHead(found ? 200 : 404, { 'content-type': 'application/json' });
    res.end(found ? body : '{}');
});
server.listen(0, '127.0.0.1', () => console.log('port', server.address().port));
